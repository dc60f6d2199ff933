#pragma once

#include <functional>

#include "engine/math/Math.h"

namespace engine {

/// Casts a ray for foot grounding: from `origin` along the unit vector `direction`, at most
/// `maxDistance` units. On a hit it fills the hit point and the surface normal (unit length,
/// world space) and returns true; otherwise it returns false and leaves them alone.
/// Called on the main thread during the IK pass.
using GroundProbe = std::function<bool(Vec3 origin, Vec3 direction, float maxDistance,
                                       Vec3& hitPoint, Vec3& hitNormal)>;

/// The probe that never finds ground: what a grounder uses until a ray cast is plugged in.
inline bool NoGround(Vec3 /*origin*/, Vec3 /*direction*/, float /*maxDistance*/, Vec3& /*hitPoint*/,
                     Vec3& /*hitNormal*/) {
    return false;
}

}  // namespace engine
