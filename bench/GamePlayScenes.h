#pragma once

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/core/PlayerPrefsManager.h"

namespace bench_support {

/// Loads the shipped "Game Play" as a level load does and steps the world until the environment
/// scene that it adds is in as well. The stored level is past the last one, so that no mission
/// takes control away. False when the environment never came.
inline bool LoadGamePlayWithEnvironment(engine::World& world) {
    constexpr float kFrame = 1.0f / 60.0f;
    game::PlayerPrefsManager::SetCurrentLevel(12);
    world.Scenes().LoadScene("Game Play");
    for (int frame = 0; frame < 600 && world.Scenes().sceneCount() < 2; ++frame) {
        world.Tick(kFrame);
        world.Scenes().FinishPendingReads();
    }
    world.Tick(kFrame);
    return world.Scenes().sceneCount() >= 2;
}

}  // namespace bench_support
