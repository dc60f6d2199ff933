#include "game/guidance/ButtonEventsAssign.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/UIManager.h"

namespace game {

void ButtonEventsAssign::AssignEvents() {
    if (!Button) {
        Button = UIManager::Instance()->ActionButton;
    }
    Button->gameObject().SetActive(true);
    Button->onClick.RemoveAllListeners();
    // The button may outlive this zone: a press after the zone is destroyed finds it gone.
    Button->onClick.AddListener([self = engine::Ref<ButtonEventsAssign>(this)] {
        if (ButtonEventsAssign* zone = self.Get()) {
            zone->Events();
        }
    });
}

void ButtonEventsAssign::Events() {
    OnButtonClick.Invoke();
    if (ConditionalTriggerEvents* conditional = ConditionalEvents.Get()) {
        conditional->OnEvent();
    }
    // This also drops a handler that the lists above bound for another zone: a press always
    // leaves the button unbound and hidden.
    Button->onClick.RemoveAllListeners();
    Button->gameObject().SetActive(false);
}

void ButtonEventsAssign::AddConditionalEvent(ConditionalTriggerEvents* events) {
    ConditionalEvents = events;
}

void ButtonEventsAssign::RemoveConditionalEvent() {
    ConditionalEvents = nullptr;
}

namespace {
const bool kRegistered = engine::RegisterType<ButtonEventsAssign, engine::Behaviour>(
    "ButtonEventsAssign", [](engine::TypeBuilder<ButtonEventsAssign>& t) {
        t.Field("Button", &ButtonEventsAssign::Button)
            .Field("OnButtonClick", &ButtonEventsAssign::OnButtonClick)
            .Field("ConditionalEvents", &ButtonEventsAssign::ConditionalEvents);
        t.Method("AssignEvents", &ButtonEventsAssign::AssignEvents)
            .Method("AddConditionalEvent", &ButtonEventsAssign::AddConditionalEvent)
            .Method("RemoveConditionalEvent", &ButtonEventsAssign::RemoveConditionalEvent);
    });
}  // namespace

}  // namespace game
