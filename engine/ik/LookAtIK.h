#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/ik/AnimatedPose.h"

namespace engine {

/// Turns a humanoid's head, neck and (a little) its spine so that the head faces a point.
///
/// The bones are the Spine, Chest, Neck and Head of the humanoid avatar under `root` (or under
/// this object when `root` is empty); only the head is required. The turn is measured from the
/// head's animated facing: within the clamp cone the head turns fully onto the target; beyond
/// it the turn shrinks again, down to none for a target straight behind, so the head never
/// turns backwards and never swings from one shoulder to the other as a target passes behind.
///
/// When it runs: once per frame in FramePhase::AfterLateUpdate, before FullBodyBipedIK, so
/// hand goals are still reached when the spine turns (see IKSystem). Each solve starts from the
/// animated pose; disabling puts the animated pose back.
class LookAtIK final : public Behaviour {
public:
    /// The object whose avatar paths lead to the bones; empty: this object.
    Ref<Transform> root;
    /// The point to look at. While it lives, each solve copies its world position into
    /// IKPosition; empty leaves IKPosition as it is.
    Ref<Transform> target;
    /// The point looked at, in world space, when there is no target.
    Vec3 IKPosition{0.0f};
    /// How much of the turn onto the target is applied: 0 leaves the animated pose, 1 faces the
    /// target. Values outside [0, 1] act as the nearest end.
    float weight = 0.0f;
    /// The share of the turn that the spine and chest take together (split evenly), 0 to 1; the
    /// neck takes half of the rest and the head what remains.
    float bodyWeight = 0.2f;
    /// How narrow the cone is within which the head turns fully: 0 turns anywhere (a target
    /// behind turns the head round), 0.5 turns up to 90 degrees from the animated facing, 1
    /// never turns.
    float clampWeight = 0.5f;
    /// The head's own axis that faces forward; +Z for rigs made by BuildHumanoidRig.
    Vec3 axis = kForward;

    /// The transform the bones are found under: `root`, or this object's.
    Transform& Root() const;

    /// Sets `weight`; for event lists and the look-at handler.
    void SetLookAtWeight(float value) { weight = value; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class IKSystem;

    void BeginFrame();
    void Solve();
    /// The turn, about an axis through the head, that brings `facing` (the animated facing)
    /// onto the clamped and weighted direction from `from` to the target.
    Quat Turn(const Vec3& facing, const Vec3& from) const;

    enum { kSpine, kChest, kNeck, kHead, kBoneCount };
    std::array<Ref<Transform>, kBoneCount> bones_;
    Ref<Transform> boundRoot_;
    bool reportedMissing_ = false;
    AnimatedPose pose_;
};

}  // namespace engine
