/*
 * Projects between world space and screen pixels from the object's transform and the size of its
 * world's Screen. Enabling and disabling enter the camera in and remove it from the CameraRig of
 * its own world, while main() asks the rig of the current world. The projections are computed
 * afresh on each call, so they follow changes to the transform, field of view or screen at once.
 */
#include "engine/cameras/Camera.h"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/cameras/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Screen.h"

namespace engine {
namespace {

World& WorldOf(const Component& component) {
    return component.gameObject().scene().World();
}

}  // namespace

Camera* Camera::main() {
    return World::Current().System<CameraRig>().MainCamera();
}

void Camera::OnEnable() {
    WorldOf(*this).System<CameraRig>().AddCamera(*this);
}

void Camera::OnDisable() {
    if (auto* rig = WorldOf(*this).FindSystem<CameraRig>()) {
        rig->RemoveCamera(*this);
    }
}

float Camera::pixelWidth() const {
    return WorldOf(*this).System<Screen>().Width();
}
float Camera::pixelHeight() const {
    return WorldOf(*this).System<Screen>().Height();
}
float Camera::aspect() const {
    return pixelWidth() / pixelHeight();
}

Mat4 Camera::worldToCameraMatrix() const {
    // The scale is fixed at 1, so scaling the object does not distort the view.
    return glm::inverse(TRS(transform().position(), transform().rotation(), Vec3(1.0f)));
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 view = Inverse(transform().rotation()) * (world - transform().position());
    // A point in the camera's plane has no projection; a tiny depth keeps the result finite.
    constexpr float kMinDepth = 1e-6f;
    // copysign keeps the point on its side of the camera plane. Only the divisor is adjusted: the
    // returned z is still the true depth.
    const float depth = std::abs(view.z) < kMinDepth ? std::copysign(kMinDepth, view.z) : view.z;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // With a 90 degree field of view tanHalf is 1, so a point 5 up at depth 10 has ndc.y 0.5 and
    // lands at 0.75 of the screen height.
    const Vec2 ndc(view.x / (depth * tanHalf * aspect()), view.y / (depth * tanHalf));
    return {(ndc.x + 1.0f) * 0.5f * pixelWidth(), (ndc.y + 1.0f) * 0.5f * pixelHeight(), view.z};
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vec2 ndc(screen.x / pixelWidth() * 2.0f - 1.0f, screen.y / pixelHeight() * 2.0f - 1.0f);
    // The direction through the pixel at depth 1 in camera space.
    const Vec3 through(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f);
    const Quat rotation = transform().rotation();
    // The origin needs the unnormalised vector: its depth is 1, so multiplying by nearClipPlane
    // puts it exactly on the near plane.
    return {transform().position() + rotation * (through * nearClipPlane),
            Normalize(rotation * through)};
}

namespace {

const bool kRegistered = RegisterType<Camera, Behaviour>("Camera", [](TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
});

}  // namespace

}  // namespace engine
