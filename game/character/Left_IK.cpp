#include "game/character/Left_IK.h"

#include "engine/scene/TypeRegistry.h"

namespace game {
namespace {
const bool kRegistered = engine::RegisterType<Left_IK, engine::Behaviour>(
    "Left_IK", [](engine::TypeBuilder<Left_IK>& t) { t.Field("l_HandObj", &Left_IK::l_HandObj); });
}  // namespace
}  // namespace game
