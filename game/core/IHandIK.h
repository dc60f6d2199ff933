#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

/// A hand IK component on the player, as the game manager sees it when it hands over the hand
/// targets (RightHand_IKRef, LeftHand_IKRef). The character's Right_Ik and Left_IK are these.
class IHandIK {
public:
    virtual ~IHandIK() = default;
    /// The hand this component pins.
    virtual engine::AvatarIKGoal Hand() const = 0;
    /// Pins the hand to `target` from the next IK pass; empty leaves the hand to the animation.
    virtual void SetHandObject(engine::Ref<engine::Transform> target) = 0;
};

}  // namespace game
