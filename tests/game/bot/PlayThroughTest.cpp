/*
 * Feeds the play-through recorder the log lines a mission writes and checks the report it makes of
 * them. The recorder is handed no arguments: it works from the log, the current level and the game
 * clock, so it has to be created before the first line is logged.
 */
#include "game/bot/PlayThrough.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/core/PlayerPrefsManager.h"
#include "tests/support/TestWorld.h"

namespace {

using game::PlayerPrefsManager;

class PlayThroughTest : public testing_support::WorldTest {
protected:
    // Makes the world before a test creates its recorder or logs a line.
    PlayThroughTest() { world(); }

    /// Level `level`'s mission starts, runs `seconds` of game time and completes.
    void Play(int level, const std::string& mission, float seconds) {
        // Set before the start line, because the line carries the mission's name but not the
        // level's number.
        PlayerPrefsManager::SetCurrentLevel(level);
        engine::Log::Info(mission + " Activity Start");
        StepSeconds(seconds);
        engine::Log::Info(mission + " Activity Completed");
    }
};

TEST_F(PlayThroughTest, TimesEachLevelInGameTimeAndIsThroughOnceALevelFollowsTheLast) {
    game::PlayThrough through;
    Play(0, "Walk To The Bench", 2.0f);
    engine::Log::Info("Walk To The Bench Activity Completed");  // the panel shown again
    engine::Log::Warning("Bent Activity Start");                // not a mission's line
    Play(8, "Deliver The Parcel", 1.5f);
    EXPECT_FALSE(through.Through());
    // The report below gives this level as 9, so totallevels is itself the number of the last
    // level and not one past it.
    Play(PlayerPrefsManager::totallevels, "Party At Home", 3.0f);
    EXPECT_FALSE(through.Through()) << "not before the level that Next leads to has started";
    PlayerPrefsManager::SetCurrentLevel(4);
    engine::Log::Info("Drive To The Shop Activity Start");
    EXPECT_TRUE(through.Through());

    // Three missions played plus the one that "Next" led to; the repeated completion and the
    // warning add no entry.
    ASSERT_EQ(through.Levels().size(), 4u);
    EXPECT_EQ(through.Report(),
              "Level 0 (Walk To The Bench): 2.0 s of game time.\n"
              "Level 8 (Deliver The Parcel): 1.5 s of game time.\n"
              "Level 9 (Party At Home): 3.0 s of game time.\n"
              "After the last level, \"Next\" led to level 4 (Drive To The Shop).\n");
}

TEST_F(PlayThroughTest, AMissionLeftUnfinishedIsReportedAsSuch) {
    game::PlayThrough through;
    // This second goes by before the mission starts, so the report must give the start as a point
    // on the game clock, 1.0 s, where a finished mission gets a duration.
    StepSeconds(1.0f);
    PlayerPrefsManager::SetCurrentLevel(3);
    engine::Log::Info("Read The Story Activity Start");
    EXPECT_FALSE(through.Through());
    EXPECT_EQ(through.Report(),
              "Level 3 (Read The Story): started at 1.0 s of game time, not completed.\n");
}

}  // namespace
