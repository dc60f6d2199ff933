/*
 * Settles on a pose number once at start and passes it to the animator's "pose" integer.
 */
#include "game/character/poses.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void poses::Start() {
    // Zero or less asks for a random pose; a preset from 1 to 12 passes both tests unchanged.
    if (pose <= 0) {
        pose = engine::Random::Range(1, 12);
    }
    if (pose > 12) {
        pose = engine::Random::Range(1, 12);
    }
    GetComponent<engine::Animator>()->SetInteger("pose", pose);
}

namespace {
const bool kRegistered = engine::RegisterType<poses, engine::Behaviour>(
    "poses", [](engine::TypeBuilder<poses>& t) { t.Field("pose", &poses::pose); });
}  // namespace

}  // namespace game
