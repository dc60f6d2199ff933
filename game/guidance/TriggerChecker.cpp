/*
 * Passes trigger contacts of colliders tagged "Player" on to two event lists and ignores other
 * colliders. It keeps no count of who is inside, so each matching call raises its list again.
 */
#include "game/guidance/TriggerChecker.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace game {

void TriggerChecker::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player")) {
        OnEnter.Invoke();
    }
}

void TriggerChecker::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Player")) {
        OnExit.Invoke();
    }
}

void TriggerChecker::Report() {
    engine::Log::Info("Report");
}

namespace {
const bool kRegistered = engine::RegisterType<TriggerChecker, engine::Behaviour>(
    "TriggerChecker", [](engine::TypeBuilder<TriggerChecker>& t) {
        t.Field("OnEnter", &TriggerChecker::OnEnter).Field("OnExit", &TriggerChecker::OnExit);
        // Report takes no argument and changes no state, so calling it adds just a log line.
        t.Method("Report", &TriggerChecker::Report);
    });
}  // namespace

}  // namespace game
