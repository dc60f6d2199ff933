#pragma once

#include "engine/cameras/CameraBlend.h"
#include "engine/cameras/CameraState.h"
#include "engine/core/Behaviour.h"

namespace engine {

class VirtualCamera;

/// Sits on the rendering camera's object and shows the live virtual camera of highest priority
/// (ties: the one enabled last). It places its object on that camera's state and sets the
/// field of view of a Camera on the same object.
///
/// When another camera takes over, the brain blends from what it showed to the new camera with
/// m_DefaultBlend as it stands at that moment: position, rotation and field of view, over the
/// blend time. A camera that loses while still live keeps being updated during the blend; one
/// that was switched off is blended from where it last was. A switch during a blend starts a
/// new blend from the blended view of that moment. The first camera the brain ever shows (after
/// each enabling) is cut to. With no live camera it holds its last view.
///
/// Shakes of ImpulseSource are added on top of the result.
///
/// When it runs (m_UpdateMethod): FixedUpdate, in every fixed step (FramePhase::FixedStep,
/// after FixedUpdate, with the fixed time step); LateUpdate, late in the frame after LateUpdate
/// (with the frame time); SmartUpdate, in fixed steps while the camera to show follows (or,
/// without Follow, looks at) an object moved by physics (a non-kinematic Rigidbody on the
/// target or above it), late otherwise. A brain in fixed steps stands still in frames without
/// one (time scale 0). Blends and shakes run on scaled game time.
class CameraBrain final : public Behaviour {
public:
    enum class UpdateMethod { FixedUpdate, LateUpdate, SmartUpdate };

    CameraBlendDefinition m_DefaultBlend;
    UpdateMethod m_UpdateMethod = UpdateMethod::SmartUpdate;

    /// The camera shown (or blended to), or nullptr before the first update and while no
    /// virtual camera is live.
    VirtualCamera* ActiveVirtualCamera() const;
    bool IsBlending() const { return blending_; }
    /// What the camera shows after the latest update, shake included.
    const CameraState& OutputState() const { return output_; }
    /// True when the brain would update in fixed steps right now.
    bool UpdatesInFixedStep() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraRig;
    /// One update of dt seconds; `shake` is the shake offset in camera space at this moment.
    void UpdateBrain(float dt, const Vec3& shake);
    void SwitchTo(VirtualCamera* next);
    void Apply(const Vec3& shake);

    Ref<VirtualCamera> active_;
    bool hasOutput_ = false;
    bool blending_ = false;
    Ref<VirtualCamera> blendFrom_;  // the outgoing camera while it is live
    CameraState blendFromState_;
    CameraBlendDefinition blend_;
    float blendElapsed_ = 0.0f;
    CameraState blended_;  // without shake
    CameraState output_;
};

}  // namespace engine
