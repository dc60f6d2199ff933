#pragma once

namespace engine {

/// How much work the shadows take. The adaptive quality lowers it a step at a time (see
/// AdaptiveQuality) before it lowers the resolution.
struct ShadowQuality {
    bool on = true;
    /// Shadows fall up to this far from the camera (world units); beyond it surfaces are lit
    /// without looking into the shadow map, and they fade out over the last fifth of it.
    float distance = 40.0f;
    /// Texels across the part of the shadow map in use (at most ShadowMap::kSize).
    int mapSize = 512;
    /// Four depth comparisons blended for a soft edge, else one for a hard edge.
    bool soft = true;

    bool operator==(const ShadowQuality&) const = default;
};

}  // namespace engine
