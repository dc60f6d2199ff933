#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"

namespace game {

/// The plainest trigger volume: raises OnEnter and OnExit for the player (tag "Player") alone.
/// Needs a trigger collider on its object.
class TriggerChecker final : public engine::Behaviour {
public:
    engine::EventList OnEnter;
    engine::EventList OnExit;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    /// Writes "Report" to the log; a handy entry for checking a list's wiring.
    void Report();
};

}  // namespace game
