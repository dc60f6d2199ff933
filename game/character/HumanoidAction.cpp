#include "game/character/HumanoidAction.h"

#include "engine/core/TypeRegistry.h"

namespace game {

namespace {
// Registered so that scene files may reference an action by this type (a humanoid's
// DefaultAction).
const bool kRegistered = engine::RegisterType<HumanoidAction, engine::Behaviour>("HumanoidAction");
}  // namespace

}  // namespace game
