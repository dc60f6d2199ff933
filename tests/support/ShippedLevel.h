#pragma once

#include <optional>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/support/TestWorld.h"

namespace game {
class ZoneBot;
}

namespace testing_support {

/// The levels that the shipped "Game Play" has a mission for (its ActivityManager's entries).
std::set<int> ShippedMissionLevels();

/// A world that plays the shipped "Game Play" scene from its file, as the game opens it. The
/// scenario tests of the levels build on it.
class ShippedLevelTest : public WorldTest {
protected:
    /// Stores `level` as the current level when given, loads "Game Play", runs its first frame,
    /// waits for the scene files read in the background (the environment the loader adds behind
    /// the loading panel), then runs `frames` more frames.
    void OpenShippedLevel(std::optional<int> level = std::nullopt, int frames = 0);
    /// Opens "Game Play" without a mission (level 12) in the test environment, the small place
    /// with a ramp, steps, a wall, a gate and a wardrobe that the tests of single mechanisms use,
    /// as OpenShippedLevel does.
    void OpenTestEnvironment(int frames = 0);
    /// Runs frames, each waiting for the scene files read in the background, until the
    /// environment is loaded beside "Game Play" (at most 600 frames).
    void WaitForEnvironment();
    /// A loaded scene by name; fails the test when it is not loaded.
    engine::Scene& ShippedScene(const std::string& name = "Game Play");
    /// The object at `path` in a loaded scene; fails the test when there is none.
    engine::GameObject& FindShipped(const std::string& path,
                                    const std::string& scene = "Game Play");
    /// The bot plays one frame of 1/60 s; the scene files and the navigation mesh it starts
    /// are waited for, as the headless program does.
    void PlayBotFrame(game::ZoneBot& bot);
    /// True while the reward panel (mission complete) shows.
    static bool RewardShown();
};

}  // namespace testing_support
