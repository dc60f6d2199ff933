/*
 * Exposes the shared alignment helper as a method that event lists can call, with this object as
 * the one moved and the argument as the goal.
 */
#include "game/core/Align.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/ZoMethods.h"

namespace game {

void Align::AlignTransform(engine::Transform* t) {
    ZoMethods::Align(transform(), *engine::Ref<engine::Transform>(t));
}

namespace {
const bool kRegistered = engine::RegisterType<Align, engine::Behaviour>(
    "Align",
    [](engine::TypeBuilder<Align>& t) { t.Method("AlignTransform", &Align::AlignTransform); });
}  // namespace

}  // namespace game
