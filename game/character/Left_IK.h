#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace game {

/// Hand IK of the player: the hand reaches for l_HandObj while one is set.
class Left_IK final : public engine::Behaviour {
public:
    /// The hand target; empty leaves the hand to the animation.
    engine::Ref<engine::Transform> l_HandObj;
};

}  // namespace game
