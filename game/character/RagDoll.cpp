/*
 * Adds up frame time until it passes a delay drawn once in Start, then disables the animator.
 */
#include "game/character/RagDoll.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void RagDoll::Start() {
    time = engine::Random::Range(1.0f, 4.0f);
}

void RagDoll::Update() {
    counter += engine::Time::deltaTime();
    if (counter > time) {
        // Repeats every frame after the delay, so re-enabling the animator elsewhere does not
        // last.
        GetComponent<engine::Animator>()->SetEnabled(false);
    }
}

namespace {
const bool kRegistered = engine::RegisterType<RagDoll, engine::Behaviour>("RagDoll");
}  // namespace

}  // namespace game
