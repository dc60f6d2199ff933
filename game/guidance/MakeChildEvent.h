#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"

namespace game {

/// A trigger volume that carries what comes in: a tagged collider's object becomes a child of
/// this object while inside (so it moves with it, a platform say) and goes to the scene root on
/// leaving, keeping its world placement both times. Needs a trigger collider on its object.
class MakeChildEvent final : public engine::Behaviour {
public:
    std::vector<std::string> TriggerTags = {"Player"};
    engine::EventList OnTriggerEnterEvent;
    engine::EventList OnTriggerExitEvent;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
