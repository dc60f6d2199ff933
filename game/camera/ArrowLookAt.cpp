/*
 * Turns the object towards its target afresh on each update, so a moving target is followed
 * without stored state.
 */
#include "game/camera/ArrowLookAt.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void ArrowLookAt::Start() {
    instance_ = this;
}

void ArrowLookAt::Update() {
    // With no target the arrow keeps its last rotation.
    if (engine::Transform* target = Target.Get()) {
        transform().LookAt(target->position(), engine::kUp);
    }
}

namespace {
const bool kRegistered = engine::RegisterType<ArrowLookAt, engine::Behaviour>(
    "ArrowLookAt",
    [](engine::TypeBuilder<ArrowLookAt>& t) { t.Field("Target", &ArrowLookAt::Target); });
}  // namespace

}  // namespace game
