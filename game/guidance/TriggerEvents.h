#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "game/guidance/ConditionalTriggerEvents.h"

namespace game {

/// An interaction zone's trigger volume. A collider whose object bears one of TriggerTags
/// raises the enter lists when it comes in and the exit lists when it leaves; any collider
/// leaving hides the action button. Needs a trigger collider on its object.
class TriggerEvents final : public engine::Behaviour {
public:
    /// The tags that count, checked in order; a tag listed twice raises the lists twice.
    std::vector<std::string> TriggerTags = {"Player"};
    engine::EventList OnTriggerEnterEvent;
    engine::EventList OnTriggerExitEvent;
    /// Optional; raised after OnTriggerEnterEvent.
    engine::Ref<ConditionalTriggerEvents> OnEnterConditionalEvents;
    /// Optional; raised after OnTriggerExitEvent.
    engine::Ref<ConditionalTriggerEvents> OnExitConditionalEvents;

    /// Store the reference, replacing any earlier one.
    void AddOnEnterConditionalEvent(ConditionalTriggerEvents* events);
    void AddOnExitConditionalEvent(ConditionalTriggerEvents* events);
    void RemoveOnEnterConditionalEvent();
    void RemoveOnExitConditionalEvent();

    /// After the physics step in which `other` starts overlapping the volume.
    void OnTriggerEnter(engine::Collider& other) override;
    /// After the physics step in which `other` stops overlapping the volume (or is disabled or
    /// destroyed inside it): hides the action button, and for a tagged collider raises the exit
    /// lists and hides the button of this object's ButtonEventsAssign.
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
