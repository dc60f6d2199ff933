#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/ui/Text.h"

namespace game {

/// Raises Events a number of seconds after TriggerEvent, optionally counting down on a label:
/// the label shows the seconds left, rounded to whole ones, and goes away when the time is up.
/// Each call is a delay of its own.
class DelayTriggerEvent final : public engine::Behaviour {
public:
    engine::EventList Events;
    /// Optional countdown label.
    engine::Ref<engine::Text> TimerText;

    /// Raises Events after `time` seconds of game time.
    void TriggerEvent(float time);

private:
    engine::Routine TriggerEventIEnumerator(float time);
};

}  // namespace game
