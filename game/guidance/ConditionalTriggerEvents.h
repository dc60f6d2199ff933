#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"

namespace game {

/// One extra event list that a zone or a button raises after its own, when it holds this
/// component.
class ConditionalTriggerEvents final : public engine::Behaviour {
public:
    engine::EventList OnTriggerEvent;

    /// Raises OnTriggerEvent.
    void OnEvent();
};

}  // namespace game
