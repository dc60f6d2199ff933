/*
 * Moves its object, and sets the field of view of a Camera beside it, to follow the virtual camera
 * the rig ranks highest. UpdateBrain fetches that camera, lets SwitchTo cut or begin a blend when
 * it is not the live one, advances the blend and hands the result to Apply. blended_ is the view
 * before shake and output_ the view after it; hasOutput_ tells whether there is a view yet to
 * blend from or hold.
 */
#include "engine/cameras/CameraBrain.h"

#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraRig.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

bool IsLive(const VirtualCamera* camera) {
    return camera != nullptr && camera->IsActiveAndEnabled();
}

/// True when physics moves the object (or an object it hangs under).
bool MovedByPhysics(const Transform* target) {
    if (target == nullptr) {
        return false;
    }
    const auto* body = target->gameObject().GetComponentInParent<Rigidbody>();
    return body != nullptr && !body->isKinematic;
}

}  // namespace

VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
    VirtualCamera* camera = active_.Get();
    return IsLive(camera) ? camera : nullptr;
}

void CameraBrain::OnEnable() {
    // Without an output SwitchTo does not blend, so the first camera after enabling is shown at
    // once.
    hasOutput_ = false;
    blending_ = false;
    active_.Reset();
    gameObject().scene().World().System<CameraRig>().AddBrain(*this);
}

void CameraBrain::OnDisable() {
    if (auto* rig = gameObject().scene().World().FindSystem<CameraRig>()) {
        rig->RemoveBrain(*this);
    }
}

bool CameraBrain::UpdatesInFixedStep() const {
    switch (m_UpdateMethod) {
        case UpdateMethod::FixedUpdate:
            return true;
        case UpdateMethod::SmartUpdate: {
            const VirtualCamera* next =
                gameObject().scene().World().System<CameraRig>().HighestPriority();
            if (next == nullptr) {
                return false;
            }
            // Follow takes precedence over LookAt; with neither set the target is null and the
            // answer is false.
            const Transform* target = next->Follow ? next->Follow.Get() : next->LookAt.Get();
            return MovedByPhysics(target);
        }
        case UpdateMethod::LateUpdate:
            break;
    }
    return false;
}

void CameraBrain::SwitchTo(VirtualCamera* next) {
    VirtualCamera* current = active_.Get();
    active_ = next;
    if (next == nullptr) {
        blending_ = false;
        return;
    }
    if (!hasOutput_ || m_DefaultBlend.IsCut()) {
        blending_ = false;
        return;
    }
    // Mid-blend, or from a camera that is gone, the blend starts from the view of this moment.
    blendFrom_ = !blending_ && IsLive(current) ? current : nullptr;
    // Taken before shake, so the shake of this moment is not frozen into the start of the blend.
    blendFromState_ = blended_;
    // A copy, so editing m_DefaultBlend does not alter a blend under way. IsCut has ruled out
    // times of 0 or less, which makes the division by m_Time in UpdateBrain valid.
    blend_ = m_DefaultBlend;
    blendElapsed_ = 0.0f;
    blending_ = true;
}

void CameraBrain::UpdateBrain(float dt, const Vec3& shake) {
    VirtualCamera* next = gameObject().scene().World().System<CameraRig>().HighestPriority();
    if (next != ActiveVirtualCamera()) {
        SwitchTo(next);
    }
    if (next == nullptr) {
        // With no virtual camera the last view is held, still with shake.
        if (hasOutput_) {
            Apply(shake);
        }
        return;
    }
    const CameraState& target = next->UpdateState(dt);
    if (blending_) {
        blendElapsed_ += dt;
        // The outgoing camera keeps moving during the blend; if it is disabled or destroyed, its
        // last state stays as the starting view.
        if (VirtualCamera* from = blendFrom_.Get(); IsLive(from)) {
            blendFromState_ = from->UpdateState(dt);
        }
        // Time is added first, so a 2 second blend at 0.5 second steps shows progress 0.25 on its
        // first frame and ends on its fourth.
        const float progress = blendElapsed_ / blend_.m_Time;
        // The tolerance absorbs the rounding of summed frame times, so a blend of n frames
        // ends on its n-th frame.
        if (progress >= 1.0f - 1e-5f) {
            blending_ = false;
        } else {
            blended_ = Interpolate(blendFromState_, target, blend_.Weight(progress));
        }
    }
    // Tested again rather than as an else, because the blend may have ended just above.
    if (!blending_) {
        blended_ = target;
    }
    hasOutput_ = true;
    Apply(shake);
}

void CameraBrain::Apply(const Vec3& shake) {
    output_ = blended_;
    // The offset is in the camera's own axes. It goes into output_ only, so shake does not build
    // up in blended_ from frame to frame.
    output_.position += output_.rotation * shake;
    transform().SetPositionAndRotation(output_.position, output_.rotation);
    if (auto* camera = GetComponent<Camera>()) {
        camera->fieldOfView = output_.fieldOfView;
    }
}

namespace {

const bool kRegistered =
    RegisterType<CameraBrain, Behaviour>("CameraBrain", [](TypeBuilder<CameraBrain>& t) {
        t.Field("m_DefaultBlend", &CameraBrain::m_DefaultBlend)
            .Field("m_UpdateMethod", &CameraBrain::m_UpdateMethod);
    });

}  // namespace

}  // namespace engine
