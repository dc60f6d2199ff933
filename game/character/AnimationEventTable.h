#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

/// A table from animation-event names to what they raise, which a humanoid holds for its current
/// action and hands its action clips' events to. The AnimationEventTriggers of guidance is the
/// one the scenes place.
class AnimationEventTable : public engine::Behaviour {
public:
    /// Raises what the table holds for the event named `str`.
    virtual void EventTrigger(const std::string& str) = 0;
};

}  // namespace game
