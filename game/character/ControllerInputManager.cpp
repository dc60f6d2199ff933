#include "game/character/ControllerInputManager.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void ControllerInputManager::TickUpdate() {
}

namespace {
const bool kRegistered = engine::RegisterType<ControllerInputManager, engine::Behaviour>(
    "ControllerInputManager", [](engine::TypeBuilder<ControllerInputManager>& t) {
        t.Field("CanControl", &ControllerInputManager::CanControl);
    });
}  // namespace

}  // namespace game
