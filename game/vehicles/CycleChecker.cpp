/*
 * Passes each flag unchanged to the game manager, which must already exist when a call arrives,
 * and keeps no state of its own, so several of these components can coexist.
 */
#include "game/vehicles/CycleChecker.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/GameManager.h"

namespace game {

void CycleChecker::EnablePlayer(bool Check) {
    GameManager::Instance()->Bicycle(Check);
}

void CycleChecker::EnableCarPlayer(bool Check) {
    GameManager::Instance()->Car(Check);
}

namespace {
const bool kRegistered = engine::RegisterType<CycleChecker, engine::Behaviour>(
    "CycleChecker", [](engine::TypeBuilder<CycleChecker>& t) {
        t.Method("EnablePlayer", &CycleChecker::EnablePlayer)
            .Method("EnableCarPlayer", &CycleChecker::EnableCarPlayer);
    });
}  // namespace

}  // namespace game
