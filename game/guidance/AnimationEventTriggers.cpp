/*
 * Looks up an animation event by name and raises its list.
 */
#include "game/guidance/AnimationEventTriggers.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void AnimationEventTriggers::EventTrigger(const std::string& str) {
    for (const AnimationEvents& entry : AnimationCallBacks) {
        if (entry.EventCallBack == str) {
            entry.OnEventCallBack.Invoke();
            // Later entries with the same name are not raised, and the table is not touched again
            // after the handlers have run.
            return;
        }
    }
}

namespace {
// The record type is registered first because the component's table is made of it; the && skips
// the component if that fails.
const bool kRegistered =
    engine::RegisterRecord<AnimationEvents>(
        "AnimationEvents",
        [](engine::TypeBuilder<AnimationEvents>& t) {
            t.Field("EventCallBack", &AnimationEvents::EventCallBack)
                .Field("OnEventCallBack", &AnimationEvents::OnEventCallBack);
        }) &&
    engine::RegisterType<AnimationEventTriggers, engine::Behaviour>(
        "AnimationEventTriggers", [](engine::TypeBuilder<AnimationEventTriggers>& t) {
            t.Field("AnimationCallBacks", &AnimationEventTriggers::AnimationCallBacks)
                .Method("EventTrigger", &AnimationEventTriggers::EventTrigger);
        });
}  // namespace

}  // namespace game
