/*
 * Checks that a stored level outside 0 to 9 is read back unchanged, starts no activity and is
 * reported by a warning for each of the two settings. Each case writes one number to both, loads a
 * scene with ten activities and counts the active ones.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/core/PlayerPrefsManager.h"
#include "tests/support/GameplayScene.h"
#include "tests/support/TestWorld.h"

namespace {

using game::PlayerPrefsManager;

class StoredLevels : public testing_support::WorldTest {};

TEST_F(StoredLevels, ValueOutsideTheLevelsStartsNoActivityAndIsReported) {
    struct Case {
        int stored;
        bool reported;
    };
    // 9 and 10 lie on either side of the upper bound, and the two int limits would show arithmetic
    // that overflows.
    const std::vector<Case> cases = {
        {57, true}, {-3, true}, {INT_MAX, true}, {INT_MIN, true},
        {10, true}, {0, false}, {9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        MakeWorld();
        // Written directly to the settings, because SetUnlockedLevel would cut 57 down to 9 before
        // it was stored.
        world().Settings().SetInt("currentlevel", c.stored);
        world().Settings().SetInt("UnlockLevel", c.stored);
        testing_support::GameplayScene gameplay;
        world().Scenes().RegisterScene("Game Play", [&gameplay](engine::Scene& scene) {
            gameplay.Build(scene, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        });
        log->Clear();
        world().Scenes().LoadScene("Game Play");
        Step();

        EXPECT_EQ(PlayerPrefsManager::CurrentLevel(), c.stored) << "read as stored";
        EXPECT_EQ(PlayerPrefsManager::UnlockedLevel(), c.stored);
        int active = 0;
        for (const game::Activity* activity : gameplay.activity) {
            active += activity->gameObject().activeSelf() ? 1 : 0;
        }
        EXPECT_EQ(active, c.reported ? 0 : 1);
        // The comma closes the number, so " is 10," cannot match a longer value such as 100.
        const std::string value = " is " + std::to_string(c.stored) + ",";
        EXPECT_EQ(log->Contains("\"currentlevel\"" + value, engine::LogLevel::Warning), c.reported);
        EXPECT_EQ(log->Contains("\"UnlockLevel\"" + value, engine::LogLevel::Warning), c.reported);
        if (c.reported) {
            EXPECT_TRUE(
                log->Contains(world().Settings().FilePath().string(), engine::LogLevel::Warning));
        }
    }
}

}  // namespace
