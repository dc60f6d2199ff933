#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/core/Transform.h"

namespace game {

/// A trigger volume that turns its lookers, once, to face a tagged collider as it comes in, then
/// raises its enter list; a tagged collider leaving raises the exit list. Needs a trigger
/// collider on its object.
class LookAtTrigger final : public engine::Behaviour {
public:
    std::vector<std::string> TriggerTags = {"Player"};
    /// Turned about the vertical axis towards the comer, in order.
    std::vector<engine::Ref<engine::Transform>> Looker;
    engine::EventList OnTriggerEnterEvent;
    engine::EventList OnTriggerExitEvent;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void TurnLookers(const engine::Transform& comer);
};

}  // namespace game
