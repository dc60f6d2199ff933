/*
 * Registers Dinning_Table by name, with no fields or methods; its counters are static.
 */
#include "game/props/Dinning_Table.h"

#include "engine/core/TypeRegistry.h"

namespace game {
namespace {
const bool kRegistered = engine::RegisterType<Dinning_Table, engine::Behaviour>(
    "Dinning_Table", [](engine::TypeBuilder<Dinning_Table>&) {});
}  // namespace
}  // namespace game
