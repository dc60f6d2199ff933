/*
 * Checks that a sound manager switches the sound on when it starts, that its toggle changes both
 * the stored setting and the listener's volume, and that the one started last is the instance. It
 * is one sequence in which each part builds on the state left by the part before.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/menus/SoundManager.h"
#include "tests/support/TestWorld.h"

namespace {

using SoundManager = testing_support::WorldTest;

TEST_F(SoundManager, EveryStartSwitchesTheSoundOnAndTheToggleMutesThroughTheListener) {
    world().Scenes().RegisterScene("Other",
                                   [](engine::Scene& scene) { scene.CreateObject("Ground"); });
    // Starts from a stored 0, so the 1 read after the step must come from the manager's start.
    world().Settings().SetInt("sound", 0);
    auto& first = world().CreateObject("Sound").AddComponent<game::SoundManager>();
    Step();
    EXPECT_EQ(game::SoundManager::instance().Get(), &first);
    EXPECT_EQ(world().Settings().GetInt("sound"), 1);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);

    first.ToggleSound();
    EXPECT_FALSE(game::SoundManager::Sound());
    EXPECT_EQ(world().Settings().GetInt("sound"), 0);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);

    // The choice and the silence hold across scene loads, with the manager.
    world().Scenes().LoadScene("Other");
    Step(2);
    ASSERT_TRUE(game::SoundManager::instance());
    // A 0 here also shows that the load did not start the manager again, as a start would store 1.
    EXPECT_EQ(world().Settings().GetInt("sound"), 0);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);

    // A manager that starts again switches the sound back on and becomes the instance.
    auto& second = world().CreateObject("Sound Again").AddComponent<game::SoundManager>();
    Step();
    EXPECT_EQ(game::SoundManager::instance().Get(), &second);
    EXPECT_TRUE(game::SoundManager::Sound());
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

}  // namespace
