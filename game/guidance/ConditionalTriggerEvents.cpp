/*
 * Wraps one event list in a component, so that other objects can hold a reference to it and raise
 * it through OnEvent, directly or by its registered name.
 */
#include "game/guidance/ConditionalTriggerEvents.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void ConditionalTriggerEvents::OnEvent() {
    OnTriggerEvent.Invoke();
}

namespace {
const bool kRegistered = engine::RegisterType<ConditionalTriggerEvents, engine::Behaviour>(
    "ConditionalTriggerEvents", [](engine::TypeBuilder<ConditionalTriggerEvents>& t) {
        t.Field("OnTriggerEvent", &ConditionalTriggerEvents::OnTriggerEvent)
            .Method("OnEvent", &ConditionalTriggerEvents::OnEvent);
    });
}  // namespace

}  // namespace game
