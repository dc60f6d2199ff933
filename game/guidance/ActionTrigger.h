#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "game/guidance/AnimationEventTriggers.h"

namespace game {

class HumanoidBehavior;

/// Starts a named action of a humanoid: the humanoid cross-fades into the state of that name
/// and hands its animation events to this action's table.
class ActionTrigger final : public engine::Behaviour {
public:
    /// The action is the player's: with Behavior empty, the player's humanoid acts.
    bool IsPlayer = false;
    /// The animator state the humanoid plays.
    std::string ActionToPerform = "None";
    engine::Ref<HumanoidBehavior> Behavior;
    engine::Ref<AnimationEventTriggers> AnimationEvents;

    void SetAction();
    void StopAction();

private:
    HumanoidBehavior* Humanoid();
};

}  // namespace game
