#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {

/// How a surface looks: a base colour (alpha included), an optional texture by asset name, and
/// named float properties that game code animates ("_Alpha", "_Glow"). Plain data, copied with
/// its renderer.
class Material {
public:
    Color color{1.0f};
    /// Asset name of a texture; empty for none.
    std::string texture;
    /// Drawn after the opaque surfaces, blended by alpha and casting no shadow.
    bool transparent = false;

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
