#include "game/guidance/ActionTrigger.h"

#include "engine/scene/TypeRegistry.h"
#include "game/character/HumanoidBehavior.h"
#include "game/core/GameManager.h"

namespace game {

HumanoidBehavior* ActionTrigger::Humanoid() {
    if (!Behavior && IsPlayer) {
        Behavior = GameManager::Instance()->Player->GetComponent<HumanoidBehavior>();
    }
    return Behavior.Get();
}

void ActionTrigger::SetAction() {
    HumanoidBehavior& humanoid = *engine::Ref<HumanoidBehavior>(Humanoid());
    humanoid.AnimationTriggers = AnimationEvents;
    humanoid.SetAction(ActionToPerform, this);
}

void ActionTrigger::StopAction() {
    engine::Ref<HumanoidBehavior>(Humanoid())->StopAction();
}

namespace {
const bool kRegistered = engine::RegisterType<ActionTrigger, engine::Behaviour>(
    "ActionTrigger", [](engine::TypeBuilder<ActionTrigger>& t) {
        t.Field("IsPlayer", &ActionTrigger::IsPlayer)
            .Field("ActionToPerform", &ActionTrigger::ActionToPerform)
            .Field("Behavior", &ActionTrigger::Behavior)
            .Field("AnimationEvents", &ActionTrigger::AnimationEvents);
        t.Method("SetAction", &ActionTrigger::SetAction)
            .Method("StopAction", &ActionTrigger::StopAction);
    });
}  // namespace

}  // namespace game
