#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {

/// How a surface looks: a base colour (alpha included) that tints an optional texture, and
/// named float properties that game code animates ("_Alpha", "_Glow"). Plain data, copied with
/// its renderer.
class Material {
public:
    Color color{1.0f};
    /// Name of a built-in texture (see Textures.h); empty for none.
    std::string texture;
    /// World units one repeat of the texture covers, laid on each surface from the side it
    /// faces, so that large floors and walls tile evenly; 0 stretches the texture once over
    /// each face of the mesh instead.
    float textureSize = 0.0f;
    /// Drawn after the opaque surfaces, blended by alpha and casting no shadow.
    bool transparent = false;
    /// Adds its light to what lies behind it instead of covering it (glows, sparkles); such a
    /// surface is drawn as a transparent one.
    bool additive = false;

    /// Sets (or adds) a named float.
    void SetFloat(std::string_view name, float value);
    /// The named float, or `fallback` when it was never set.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasFloat(std::string_view name) const;

    /// The colour to draw with: `color` with its alpha scaled by "_Alpha" when that is set.
    Color DrawColor() const;

private:
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
