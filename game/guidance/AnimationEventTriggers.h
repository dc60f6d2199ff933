#pragma once

#include <string>
#include <vector>

#include "engine/core/EventList.h"
#include "game/character/AnimationEventTable.h"

namespace game {

/// One entry of an animation-event table: the event's name and what it raises.
struct AnimationEvents {
    std::string EventCallBack;
    engine::EventList OnEventCallBack;
};

/// A table from animation-event names to event lists, handed to a humanoid for an action.
class AnimationEventTriggers final : public AnimationEventTable {
public:
    /// Searched in order.
    std::vector<AnimationEvents> AnimationCallBacks;

    /// Raises the list of the first entry named exactly `str`; nothing when none matches.
    void EventTrigger(const std::string& str) override;
};

}  // namespace game
