/*
 * Registers the camera with its world's CameraRig while enabled and computes its state on request.
 * UpdateState is the entry point: it lets one computation through per update, calls the
 * overridable ComputeState and moves the object onto the result. KeepOutOfWalls and Aim are the
 * shared steps, position first and rotation from it.
 */
#include "engine/cameras/VirtualCamera.h"

#include "engine/cameras/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void VirtualCamera::OnEnable() {
    // A camera enabled again keeps its last computed state until its next update.
    if (!everUpdated_) {
        state_ = {transform().position(), transform().rotation(), FieldOfView};
    }
    gameObject().scene().World().System<CameraRig>().AddVirtualCamera(*this);
}

void VirtualCamera::OnDisable() {
    if (auto* rig = gameObject().scene().World().FindSystem<CameraRig>()) {
        rig->RemoveVirtualCamera(*this);
    }
}

const CameraState& VirtualCamera::UpdateState(float dt) {
    const TimeState& clock = gameObject().scene().World().Clock();
    const Stamp now{clock.frameCount, clock.fixedStepCount, clock.inFixedStep};
    // The flag tells the late pass from a fixed step of the same frame, so each gets its own
    // computation.
    if (everUpdated_ && now == updated_) {
        return state_;
    }
    // Stamped before computing, so a nested call during ComputeState returns the previous state
    // instead of recursing.
    updated_ = now;
    everUpdated_ = true;
    state_ = ComputeState(dt);
    transform().SetPositionAndRotation(state_.position, state_.rotation);
    return state_;
}

CameraState VirtualCamera::ComputeState(float dt) {
    CameraState state{transform().position(), transform().rotation(), FieldOfView};
    if (const Transform* follow = Follow.Get()) {
        const Vec3 facing = ProjectOnPlane(follow->forward(), kUp);
        // With the default offset and no scenery in the way, a target at (10, 0, 0) facing +X puts
        // the camera at (5, 2, 0).
        state.position =
            KeepOutOfWalls(follow->position() + LookRotation(facing) * FollowOffset, *follow, dt);
    }
    state.rotation = Aim(state.position, LookAt.Get(), state.rotation);
    return state;
}

// Call at most once per update: `collision` remembers how far it pulled in, and a second call
// would ease back out by dt again.
Vec3 VirtualCamera::KeepOutOfWalls(Vec3 wanted, const Transform& follow, float dt) {
    const Transform* lookAt = LookAt.Get();
    return collision.Resolve(lookAt != nullptr ? lookAt->position() : follow.position(), wanted,
                             dt);
}

Quat VirtualCamera::Aim(const Vec3& position, const Transform* target, const Quat& fallback) {
    if (target == nullptr) {
        return fallback;
    }
    const Vec3 towards = target->position() - position;
    return Length(towards) > 1e-5f ? LookRotation(towards) : fallback;
}

namespace {

const bool kRegistered =
    RegisterType<VirtualCamera, Behaviour>("VirtualCamera", [](TypeBuilder<VirtualCamera>& t) {
        t.Field("Priority", &VirtualCamera::Priority)
            .Field("FieldOfView", &VirtualCamera::FieldOfView)
            .Field("Follow", &VirtualCamera::Follow)
            .Field("LookAt", &VirtualCamera::LookAt)
            .Field("FollowOffset", &VirtualCamera::FollowOffset)
            .Field("collision", &VirtualCamera::collision);
    });

}  // namespace

}  // namespace engine
