#pragma once

#include "game/character/HandIK.h"

namespace game {

/// Pins the left hand to l_HandObj during the animator's IK pass.
class Left_IK final : public HandIK {
public:
    Left_IK() : HandIK(engine::AvatarIKGoal::LeftHand) {}
};

}  // namespace game
