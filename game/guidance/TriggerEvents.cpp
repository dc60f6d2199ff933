/*
 * Turns trigger contacts into event lists, filtered by tag. For each matching tag the plain list
 * is raised first and the optional conditional events after it; leaving also hides buttons. The
 * conditional references are the only state changed here, and the Add and Remove methods can swap
 * them while the zone is in use.
 */
#include "game/guidance/TriggerEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/guidance/ButtonEventsAssign.h"
#include "game/guidance/TriggerTags.h"

namespace game {

void TriggerEvents::AddOnEnterConditionalEvent(ConditionalTriggerEvents* events) {
    OnEnterConditionalEvents = events;
}

void TriggerEvents::AddOnExitConditionalEvent(ConditionalTriggerEvents* events) {
    OnExitConditionalEvents = events;
}

// With the reference empty, entering raises just the plain list.
void TriggerEvents::RemoveOnEnterConditionalEvent() {
    OnEnterConditionalEvents = nullptr;
}

void TriggerEvents::RemoveOnExitConditionalEvent() {
    OnExitConditionalEvents = nullptr;
}

void TriggerEvents::OnTriggerEnter(engine::Collider& other) {
    ForEachMatchingTag(TriggerTags, other, [this] {
        OnTriggerEnterEvent.Invoke();
        // Read after the plain list has run, so a listener that adds or removes the conditional
        // events affects this same contact.
        if (ConditionalTriggerEvents* conditional = OnEnterConditionalEvents.Get()) {
            conditional->OnEvent();
        }
    });
}

void TriggerEvents::OnTriggerExit(engine::Collider& other) {
    // Any collider leaving hides the action button, tagged or not. In a scene without a game
    // manager this step is skipped and the zone still raises its lists.
    if (GameManager* gameManager = GameManager::Instance()) {
        // Comes before the tag check and the exit lists, so whatever an exit listener then does
        // with the action button is not undone here.
        gameManager->ActiveButtonOff(false);
    }
    ForEachMatchingTag(TriggerTags, other, [this] {
        OnTriggerExitEvent.Invoke();
        if (ConditionalTriggerEvents* conditional = OnExitConditionalEvents.Get()) {
            conditional->OnEvent();
        }
        // A zone whose button was never bound has shown nothing to hide.
        if (const ButtonEventsAssign* assign = GetComponent<ButtonEventsAssign>();
            assign != nullptr && assign->Button) {
            // Runs after both exit lists, so this button ends up hidden even if a listener has
            // just shown it. An untagged collider never gets here and leaves it as it is.
            assign->Button->gameObject().SetActive(false);
        }
    });
}

namespace {
const bool kRegistered = engine::RegisterType<TriggerEvents, engine::Behaviour>(
    "TriggerEvents", [](engine::TypeBuilder<TriggerEvents>& t) {
        // The conditional references are registered as fields as well as through methods, so they
        // can be set up in advance or assigned later.
        t.Field("TriggerTags", &TriggerEvents::TriggerTags)
            .Field("OnTriggerEnterEvent", &TriggerEvents::OnTriggerEnterEvent)
            .Field("OnTriggerExitEvent", &TriggerEvents::OnTriggerExitEvent)
            .Field("OnEnterConditionalEvents", &TriggerEvents::OnEnterConditionalEvents)
            .Field("OnExitConditionalEvents", &TriggerEvents::OnExitConditionalEvents);
        t.Method("AddOnEnterConditionalEvent", &TriggerEvents::AddOnEnterConditionalEvent)
            .Method("AddOnExitConditionalEvent", &TriggerEvents::AddOnExitConditionalEvent)
            .Method("RemoveOnEnterConditionalEvent", &TriggerEvents::RemoveOnEnterConditionalEvent)
            .Method("RemoveOnExitConditionalEvent", &TriggerEvents::RemoveOnExitConditionalEvent);
    });
}  // namespace

}  // namespace game
