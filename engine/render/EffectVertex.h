#pragma once

#include "engine/math/Math.h"

namespace engine {

/// A corner of the blended geometry made anew every frame (line ribbons, particle billboards):
/// world position, texture coordinates and colour. The renderer uploads these as they are.
struct EffectVertex {
    Vec3 position{0.0f};
    Vec2 uv{0.0f};
    Color color{1.0f};
};

}  // namespace engine
