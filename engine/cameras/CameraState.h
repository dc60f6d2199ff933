#pragma once

#include "engine/math/Math.h"

namespace engine {

/// What a camera shows: where it is, where it looks, how wide. Virtual cameras compute one per
/// update, and the brain blends them into the one it gives the camera.
struct CameraState {
    Vec3 position{0.0f};
    Quat rotation = kQuatIdentity;
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
};

/// The state `weight` of the way from `a` to `b`: positions and fields of view in a straight
/// line, rotations along the shorter arc. Weights outside [0, 1] are clamped.
CameraState Interpolate(const CameraState& a, const CameraState& b, float weight);

}  // namespace engine
