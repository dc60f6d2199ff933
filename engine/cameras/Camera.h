#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace engine {

/// The rendering camera: a perspective view from its object's transform along the object's
/// forward (+Z) axis, with +Y up on screen and +X to the right, onto the whole screen of its
/// world (see Screen). Screen points are in pixels from the bottom-left corner.
class Camera final : public Behaviour {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    /// The first enabled camera (on an active object) tagged "MainCamera", else the first
    /// enabled camera, in the order they were enabled; nullptr when there is none.
    static Camera* main();

    float pixelWidth() const;
    float pixelHeight() const;
    /// Width over height.
    float aspect() const;

    /// World to camera space: the camera at the origin, looking along +Z, +Y up.
    Mat4 worldToCameraMatrix() const;
    /// Camera space to clip space, OpenGL-style: depths from the near to the far plane map to
    /// -1 to 1 after the divide by w (which is the depth).
    Mat4 projectionMatrix() const;

    /// x and y in pixels from the bottom-left corner, z the depth in front of the camera in
    /// world units along its forward axis. A point behind the camera has a negative z (its x and
    /// y are then mirrored through the centre, as the projection gives them).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The ray from the near plane through the screen point (x, y in pixels; z is ignored).
    Ray ScreenPointToRay(const Vec3& screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
