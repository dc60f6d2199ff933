/*
 * Supplies a Move override that only logs, and registers the type as a CharacterAbility.
 */
#include "game/character/Swiming.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void Swiming::Move() {
    engine::Log::Info("Swiming");
}

namespace {
const bool kRegistered = engine::RegisterType<Swiming, CharacterAbility>("Swiming");
}  // namespace

}  // namespace game
