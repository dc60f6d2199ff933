#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/ui/Button.h"
#include "game/guidance/ConditionalTriggerEvents.h"

namespace game {

/// Binds a button, usually the HUD's action button, to one zone: AssignEvents shows it with a
/// click handler of this zone's, and the first press runs the zone's lists, then unbinds and
/// hides the button.
class ButtonEventsAssign final : public engine::Behaviour {
public:
    /// Empty: the HUD's action button, stored here by the first AssignEvents.
    engine::Ref<engine::Button> Button;
    /// What a press runs.
    engine::EventList OnButtonClick;
    /// Optional; its list is raised after OnButtonClick.
    engine::Ref<ConditionalTriggerEvents> ConditionalEvents;

    /// Shows the button and makes this zone's handler its only run-time click listener,
    /// replacing whatever another zone bound before. Called from event lists, typically a
    /// zone's enter list.
    void AssignEvents();
    void AddConditionalEvent(ConditionalTriggerEvents* events);
    void RemoveConditionalEvent();

private:
    /// The click handler: raises the lists, then unbinds and hides the button, so a press acts
    /// once.
    void Events();
};

}  // namespace game
