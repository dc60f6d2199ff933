/*
 * Computes a chase camera's state in a fixed order: wanted point, damping towards it, collision,
 * then rotation. The damping starts from State(), the result of the previous update, so a position
 * already pulled in by scenery is where the next glide begins. The frame number of each
 * computation is kept to tell a running chase from a fresh start.
 */
#include "engine/cameras/FollowCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Frames without an update after which the camera starts afresh behind its target.
constexpr std::uint64_t kStaleFrames = 2;

}  // namespace

// A target facing almost straight up or down has no usable heading, so kForward stands in. With
// the default settings, a target at the origin facing +Z gives (0, 2.4, -6).
Vec3 FollowCamera::WantedPosition(const Transform& target) const {
    Vec3 facing = ProjectOnPlane(target.forward(), kUp);
    facing = Length(facing) > 1e-4f ? Normalize(facing) : kForward;
    return target.position() - facing * distance + kUp * height;
}

CameraState FollowCamera::ComputeState(float dt) {
    const Transform* target = Follow.Get();
    if (target == nullptr) {
        return VirtualCamera::ComputeState(dt);
    }
    const std::uint64_t frame = gameObject().scene().World().Clock().frameCount;
    const Vec3 wanted = WantedPosition(*target);
    Vec3 position = wanted;
    // After an update in frame 100, frame 102 still damps but frame 103 starts at the wanted
    // point.
    if (placed_ && frame - lastFrame_ <= kStaleFrames && positionDamping > 0.0f) {
        const float keep = std::exp(-std::max(dt, 0.0f) / positionDamping);
        position = wanted + (State().position - wanted) * keep;
    }
    placed_ = true;
    lastFrame_ = frame;
    const Vec3 lookPoint = target->position() + kUp * lookHeight;
    // Must come before the rotation, which is taken from the final position.
    position = collision.Resolve(lookPoint, position, dt);
    CameraState state{position, transform().rotation(), FieldOfView};
    const Vec3 look = lookPoint - position;
    if (Length(look) > 1e-5f) {
        state.rotation = LookRotation(look);
    }
    return state;
}

namespace {

const bool kRegistered =
    RegisterType<FollowCamera, VirtualCamera>("FollowCamera", [](TypeBuilder<FollowCamera>& t) {
        t.Field("distance", &FollowCamera::distance)
            .Field("height", &FollowCamera::height)
            .Field("lookHeight", &FollowCamera::lookHeight)
            .Field("positionDamping", &FollowCamera::positionDamping);
    });

}  // namespace

}  // namespace engine
