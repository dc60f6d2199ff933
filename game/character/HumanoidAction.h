#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// An action that a humanoid can be told to perform: HumanoidBehavior starts its DefaultAction
/// through it and remembers the one that started the current action. The ActionTrigger of
/// guidance is the one the scenes place.
class HumanoidAction : public engine::Behaviour {
public:
    /// Starts the action on its humanoid.
    virtual void SetAction() = 0;
};

}  // namespace game
