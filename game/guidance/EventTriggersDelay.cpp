/*
 * Turns each enabling into a delayed event: OnEnable starts a routine that waits and then invokes
 * the list.
 */
#include "game/guidance/EventTriggersDelay.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void EventTriggersDelay::OnEnable() {
    StartRoutine(EnableAfterDelay());
}

engine::Routine EventTriggersDelay::EnableAfterDelay() {
    // With EnableDelay 2, enabling at 10 s raises the list at about 12 s.
    co_await engine::WaitForSeconds(EnableDelay);
    OnEnableEvent.Invoke();
}

namespace {
const bool kRegistered = engine::RegisterType<EventTriggersDelay, engine::Behaviour>(
    "EventTriggersDelay", [](engine::TypeBuilder<EventTriggersDelay>& t) {
        t.Field("EnableDelay", &EventTriggersDelay::EnableDelay)
            .Field("OnEnableEvent", &EventTriggersDelay::OnEnableEvent);
    });
}  // namespace

}  // namespace game
