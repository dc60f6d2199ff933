#pragma once

#include "engine/math/Math.h"

namespace engine {

/// Keeps a camera on the near side of the scenery between it and the point it films. A sphere
/// of `radius` is swept from that point (the pivot) towards where the camera wants to be; when
/// a static collider stands in the way, the camera comes in to where the sphere stopped, at
/// once, so that it never shows the inside of a wall. When the way clears it eases back out
/// with the time constant `recoverTime`, so that a pillar passing by or a wall edge does not
/// make it jump back and forth. Bodies that move (characters, vehicles, crates) and triggers
/// do not push the camera.
struct CameraCollision {
    /// Metres; the sphere is the camera's own room round its lens. 0 or less: no collision.
    float radius = 0.2f;
    /// Seconds of game time in which 63 % of a freed distance is taken back.
    float recoverTime = 0.3f;

    /// Where the camera goes this update, `dt` seconds after the last, for a camera that wants
    /// to be at `wanted` while filming `pivot`.
    Vec3 Resolve(Vec3 pivot, Vec3 wanted, float dt);
    /// The farthest a camera can be from `pivot` towards `wanted` before a static collider is
    /// in the way of a sphere of `radius` (the whole way when none is).
    static float ClearDistance(Vec3 pivot, Vec3 wanted, float radius);

private:
    float pulledIn_ = 0.0f;  // metres nearer the pivot than wanted, as of the last update
};

}  // namespace engine
