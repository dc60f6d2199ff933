/*
 * Registers PathTarget by name with no fields or methods, since it holds no data.
 */
#include "game/guidance/PathTarget.h"

#include "engine/core/TypeRegistry.h"

namespace game {
namespace {
const bool kRegistered = engine::RegisterType<PathTarget, engine::Behaviour>(
    "PathTarget", [](engine::TypeBuilder<PathTarget>&) {});
}  // namespace
}  // namespace game
