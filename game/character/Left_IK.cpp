/*
 * Registers Left_IK by name, with HandIK as its base type.
 */
#include "game/character/Left_IK.h"

#include "engine/core/TypeRegistry.h"

namespace game {
namespace {
const bool kRegistered = engine::RegisterType<Left_IK, HandIK>("Left_IK");
}  // namespace
}  // namespace game
