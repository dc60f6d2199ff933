/*
 * Plays a humanoid's named actions on its animator and keeps track of the current one. Start may
 * hand over to DefaultAction, while SetAction records the action and its trigger before
 * cross-fading. ActionEvents passes clip events to whichever table is set at that moment, and
 * drops them when there is none.
 */
#include "game/character/HumanoidBehavior.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// The animator is fetched first, because a default action may call back into SetAction, which uses
// it unchecked.
void HumanoidBehavior::Start() {
    m_Animator = GetComponent<engine::Animator>();
    SetDefaultState();
}

void HumanoidBehavior::SetAction(const std::string& action, HumanoidAction* trigger) {
    ActionPerforming = action;
    CurrentTrigger = trigger;
    m_Animator->CrossFadeInFixedTime(action, 0.1f);
    m_Animator->SetBool("Action", true);
}

void HumanoidBehavior::StopAction() {
    m_Animator->SetBool("Action", false);
    m_Animator->CrossFadeInFixedTime("None", 0.1f);
}

void HumanoidBehavior::SetDefaultState() {
    if (HumanoidAction* action = DefaultAction.Get()) {
        action->SetAction();
    }
}

void HumanoidBehavior::ActionEvents(const std::string& str) {
    if (AnimationEventTable* table = AnimationTriggers.Get()) {
        table->EventTrigger(str);
    }
}

void HumanoidBehavior::LookAt(engine::Transform* t, float timer) {
    if (t == nullptr) {
        return;
    }
    // Clearing x and z and normalizing keeps only the turn about the vertical axis, so a higher or
    // lower target causes no tilt.
    engine::Quat target = engine::LookRotation(t->position() - transform().position(), engine::kUp);
    target.x = 0.0f;
    target.z = 0.0f;
    // At 0.02 s per frame and timer 5 the fraction is 0.1, a tenth of the remaining turn; the
    // clamp prevents overshoot on long frames.
    const float fraction = engine::Clamp01(engine::Time::deltaTime() * timer);
    transform().SetRotation(
        engine::Slerp(transform().rotation(), engine::Normalize(target), fraction));
}

namespace {
const bool kRegistered = engine::RegisterType<HumanoidBehavior, engine::Behaviour>(
    "HumanoidBehavior", [](engine::TypeBuilder<HumanoidBehavior>& t) {
        t.Field("CharacterName", &HumanoidBehavior::CharacterName)
            .Field("DefaultAction", &HumanoidBehavior::DefaultAction)
            .Field("ActionPerforming", &HumanoidBehavior::ActionPerforming);
        t.Method("StopAction", &HumanoidBehavior::StopAction)
            .Method("SetDefaultState", &HumanoidBehavior::SetDefaultState)
            .Method("ActionEvents", &HumanoidBehavior::ActionEvents);
    });
}  // namespace

}  // namespace game
