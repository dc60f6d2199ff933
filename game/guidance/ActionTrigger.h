#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/core/Transform.h"
#include "game/character/HumanoidAction.h"
#include "game/core/HubMember.h"
#include "game/guidance/AnimationEventTriggers.h"

namespace game {

class HumanoidBehavior;
class StateIK;

/// One action of a humanoid: SetAction cross-fades it into the state named ActionToPerform,
/// hands it this action's animation-event table, switches the action's hand IK on and, with a
/// TeleportPosition, places it on that spot (snapped and held for PositionSetTimer seconds, or
/// glided for PositionLerpTimer seconds). StopAction returns it to "None".
class ActionTrigger final : public HumanoidAction, public UpdateHubMember<ActionTrigger> {
public:
    /// The action is the player's: with Behavior empty, the player's humanoid acts.
    bool IsPlayer = false;
    /// The animator state the humanoid plays.
    std::string ActionToPerform = "None";
    engine::Ref<HumanoidBehavior> Behavior;
    /// Optional; replaces the humanoid's table for this action. Without one, the humanoid keeps
    /// the table it has.
    engine::Ref<AnimationEventTriggers> AnimationEvents;
    /// Optional; where the humanoid is placed.
    engine::Ref<engine::Transform> TeleportPosition;
    /// Glide to the spot instead of snapping.
    bool Lerp = false;
    /// Glide rate: the share of the way left covered per second.
    float LerpSpeed = 2.0f;
    /// Optional; hand IK switched on by SetAction and off by StopAction.
    engine::Ref<StateIK> Ik;
    engine::EventList OnActionStart;
    engine::EventList OnActionStop;

    /// How long a snap holds the humanoid on the spot, and how long a glide runs, in seconds.
    float PositionSetTimer = 0.5f;
    float PositionLerpTimer = 2.0f;
    /// Placement state: finished, and the time spent placing so far.
    bool PositionSet = false;
    float timer = 0.0f;

    void SetAction() override;
    void StopAction();

    /// The placement runs from the game manager's per-frame list; AddUpdate puts it there once,
    /// however often SetAction restarts it.
    void AddUpdate() override;
    void RemoveUpdate() override;
    /// One frame of placement.
    void TickUpdate() override;

    void OnDestroy() override;

private:
    HumanoidBehavior& Humanoid();

    bool registered_ = false;
};

}  // namespace game
