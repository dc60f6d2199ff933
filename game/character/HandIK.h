#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "game/core/IHandIK.h"

namespace game {

/// Pins one hand to an object through the animator's IK pass: while ikActive and l_HandObj is
/// set, the hand's goal takes the object's world position and rotation at full weight.
/// Left_IK and Right_Ik are this for each hand.
class HandIK : public engine::Behaviour, public IHandIK {
public:
    bool ikActive = false;
    /// The object the hand is pinned to; empty leaves the hand to the animation.
    engine::Ref<engine::Transform> l_HandObj;
    /// Offered to designers; nothing reads it.
    engine::Ref<engine::Transform> lookObj;

    void Start() override;
    void OnAnimatorIK(int layer) override;
    void setik(bool ik) { ikActive = ik; }

    engine::AvatarIKGoal Hand() const override { return goal_; }
    void SetHandObject(engine::Ref<engine::Transform> target) override { l_HandObj = target; }

protected:
    explicit HandIK(engine::AvatarIKGoal goal) : goal_(goal) {}

private:
    engine::AvatarIKGoal goal_;
    engine::Ref<engine::Animator> animator;
};

}  // namespace game
