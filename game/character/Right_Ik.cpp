#include "game/character/Right_Ik.h"

#include "engine/scene/TypeRegistry.h"

namespace game {
namespace {
const bool kRegistered = engine::RegisterType<Right_Ik, engine::Behaviour>(
    "Right_Ik",
    [](engine::TypeBuilder<Right_Ik>& t) { t.Field("l_HandObj", &Right_Ik::l_HandObj); });
}  // namespace
}  // namespace game
