#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "game/character/AnimationEventTable.h"
#include "game/character/HumanoidAction.h"

namespace game {

/// A humanoid's action interface: plays a named action state with the animator bool "Action",
/// remembers which action and which trigger started it, returns to "None", and forwards the
/// action clips' animation events to the current action's table.
class HumanoidBehavior : public engine::Behaviour {
public:
    /// Shown by the dialogue box.
    std::string CharacterName;
    /// Started when the character starts; optional.
    engine::Ref<HumanoidAction> DefaultAction;
    /// The action state last started.
    std::string ActionPerforming;
    engine::Ref<HumanoidAction> CurrentTrigger;
    engine::Ref<AnimationEventTable> AnimationTriggers;

    void Start() override;
    /// Cross-fades into the state `action` over 0.1 s with "Action" true.
    virtual void SetAction(const std::string& action, HumanoidAction* trigger);
    /// "Action" false, back to "None" over 0.1 s; the action's name and trigger are kept.
    void StopAction();
    /// Starts DefaultAction, when one is set.
    void SetDefaultState();
    /// Animation events of action clips arrive here.
    void ActionEvents(const std::string& str);
    /// Turns about the vertical axis towards t, by the fraction frame time * timer.
    void LookAt(engine::Transform* t, float timer);

private:
    engine::Ref<engine::Animator> m_Animator;
};

}  // namespace game
