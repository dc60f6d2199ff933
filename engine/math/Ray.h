#pragma once

#include "engine/math/Math.h"

namespace engine {

/// A half-line: points origin + direction * t for t >= 0. The direction has unit length.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction = kForward;

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
