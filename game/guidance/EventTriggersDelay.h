#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"

namespace game {

/// Raises OnEnableEvent EnableDelay seconds of game time after each time it is enabled. The wait
/// ends unfinished when its object is deactivated.
class EventTriggersDelay final : public engine::Behaviour {
public:
    float EnableDelay = 0.0f;
    engine::EventList OnEnableEvent;

    void OnEnable() override;

private:
    engine::Routine EnableAfterDelay();
};

}  // namespace game
