/*
 * Forwards four lifecycle callbacks to event lists filled in as data. It keeps no state and tests
 * no condition, so the lists alone decide what happens.
 */
#include "game/guidance/EventTriggers.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void EventTriggers::Awake() {
    OnAwakeEvent.Invoke();
}

// Can run many times, unlike Awake and Start, so the list's actions must bear repetition.
void EventTriggers::OnEnable() {
    OnEnableEvent.Invoke();
}

void EventTriggers::Start() {
    OnStartEvent.Invoke();
}

void EventTriggers::OnDisable() {
    OnDisableEvents.Invoke();
}

namespace {
const bool kRegistered = engine::RegisterType<EventTriggers, engine::Behaviour>(
    "EventTriggers", [](engine::TypeBuilder<EventTriggers>& t) {
        t.Field("OnAwakeEvent", &EventTriggers::OnAwakeEvent)
            .Field("OnEnableEvent", &EventTriggers::OnEnableEvent)
            .Field("OnStartEvent", &EventTriggers::OnStartEvent)
            .Field("OnDisableEvents", &EventTriggers::OnDisableEvents);
    });
}  // namespace

}  // namespace game
