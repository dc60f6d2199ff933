/*
 * Lets the bot play through the front end from "Splash" until "Game Play" is loaded, and checks
 * which level it starts. In each frame the bot acts first and the world steps after it, and the
 * test then looks at what is open. The unlocked level has to be set before the first scene loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/AdsSdk.h"
#include "engine/services/RatingPopup.h"
#include "game/bot/ZoneBot.h"
#include "game/menus/LevelSelectionManager.h"
#include "tests/game/menus/FrontEndScenes.h"

namespace {

using MenuBot = testing_support::FrontEndTest;

TEST_F(MenuBot, GoesThroughTheFrontEndToTheHighestOpenLevel) {
    game::PlayerPrefsManager::SetUnlockedLevel(4);
    world().Scenes().LoadScene("Splash");
    game::ZoneBot bot(world());
    std::vector<std::string> screens;
    bool sawRating = false;
    bool sawAd = false;
    constexpr float kFrame = 1.0f / 60.0f;
    // At most 1200 frames, 20 seconds of game time, so a stuck bot fails at the ASSERT below the
    // loop instead of hanging.
    for (int frame = 0; frame < 60 * 20 && Loaded("Game Play") == nullptr; ++frame) {
        bot.Step(kFrame);
        Step(1, kFrame);
        // Latched frame by frame, since the bot closes the popup itself and nothing of it would be
        // left to see at the end.
        sawRating = sawRating || engine::RatingPopup::Current().IsOpen();
        sawAd = sawAd || engine::AdsSdk::Current().Showing() != nullptr;
        for (const char* name : {"Splash", "Main Menu", "Level Selection"}) {
            // A screen is added when it differs from the last one, so a long stay gives one entry
            // while a return to "Main Menu" would lengthen the list and fail the comparison.
            if (Loaded(name) != nullptr && (screens.empty() || screens.back() != name)) {
                screens.emplace_back(name);
            }
        }
    }
    ASSERT_NE(Loaded("Game Play"), nullptr);
    EXPECT_EQ(screens, (std::vector<std::string>{"Splash", "Main Menu", "Level Selection"}));
    EXPECT_EQ(game::PlayerPrefsManager::CurrentLevel(), 4);
    EXPECT_TRUE(gameplay.activity[4]->gameObject().activeSelf());

    // The rating question came up on the way and the level's interstitial with the game; the
    // bot answers the one and closes the other, as a player would.
    for (int frame = 0; frame < 60; ++frame) {
        bot.Step(kFrame);
        Step(1, kFrame);
        sawAd = sawAd || engine::AdsSdk::Current().Showing() != nullptr;
    }
    EXPECT_TRUE(sawRating);
    EXPECT_TRUE(sawAd);
    EXPECT_FALSE(engine::RatingPopup::Current().IsOpen());
    EXPECT_EQ(engine::AdsSdk::Current().Showing(), nullptr);
}

TEST_F(MenuBot, WithEveryLevelUnlockedStartsTheLastLevelThatWasMade) {
    game::PlayerPrefsManager::SetUnlockedLevel(game::PlayerPrefsManager::totallevels);
    world().Scenes().LoadScene("Splash");
    game::ZoneBot bot(world());
    constexpr float kFrame = 1.0f / 60.0f;
    int made = 0;
    for (int frame = 0; frame < 60 * 20 && Loaded("Game Play") == nullptr; ++frame) {
        // Read while the selection screen exists and kept in a local, because the manager need not
        // be there any more once the game has loaded.
        if (auto* selection = world().FindFirst<game::LevelSelectionManager>()) {
            made = selection->PlayableLevels;
        }
        bot.Step(kFrame);
        Step(1, kFrame);
    }
    ASSERT_NE(Loaded("Game Play"), nullptr) << "the bot does not stop on a card without a level";
    ASSERT_GT(made, 0);
    // Levels count from 0, so with 10 playable levels the last is 9. The ASSERT above rules out
    // that the manager was missed and made stayed 0.
    EXPECT_EQ(game::PlayerPrefsManager::CurrentLevel(), made - 1);
}

}  // namespace
