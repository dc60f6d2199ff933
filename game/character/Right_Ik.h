#pragma once

#include "game/character/HandIK.h"

namespace game {

/// Pins the right hand to l_HandObj during the animator's IK pass.
class Right_Ik final : public HandIK {
public:
    Right_Ik() : HandIK(engine::AvatarIKGoal::RightHand) {}
};

}  // namespace game
