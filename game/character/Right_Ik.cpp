/*
 * Registers Right_Ik by name, with HandIK as its base type.
 */
#include "game/character/Right_Ik.h"

#include "engine/core/TypeRegistry.h"

namespace game {
namespace {
const bool kRegistered = engine::RegisterType<Right_Ik, HandIK>("Right_Ik");
}  // namespace
}  // namespace game
