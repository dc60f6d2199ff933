#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bot/ZoneBot.h"
#include "tests/game/frontend/FrontEndScenes.h"

namespace {

using MenuBot = testing_support::FrontEndTest;

TEST_F(MenuBot, GoesThroughTheFrontEndToTheHighestOpenLevel) {
    game::PlayerPrefsManager::SetUnlockedLevel(4);
    world().scenes().LoadScene("Splash");
    game::ZoneBot bot(world());
    std::vector<std::string> screens;
    constexpr float kFrame = 1.0f / 60.0f;
    for (int frame = 0; frame < 60 * 20 && Loaded("Game Play") == nullptr; ++frame) {
        bot.Step(kFrame);
        Step(1, kFrame);
        for (const char* name : {"Splash", "Main Menu", "Level Selection"}) {
            if (Loaded(name) != nullptr && (screens.empty() || screens.back() != name)) {
                screens.emplace_back(name);
            }
        }
    }
    ASSERT_NE(Loaded("Game Play"), nullptr);
    EXPECT_EQ(screens, (std::vector<std::string>{"Splash", "Main Menu", "Level Selection"}));
    EXPECT_EQ(game::PlayerPrefsManager::CurrentLevel(), 4);
    EXPECT_TRUE(gameplay.activity[4]->gameObject().activeSelf());
}

}  // namespace
