/*
 * Has the bot play two shipped levels that are solved in panels and checks the state they leave
 * behind: the log, the HUD and the player's outfit. Play opens the level and runs frames until the
 * reward panel shows or the time is up; it does not report a timeout, so each test asserts
 * RewardShown first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/PaintSurface.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bot/ZoneBot.h"
#include "game/core/Mission_Brief.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/core/UIManager.h"
#include "game/props/Dinning_Table.h"
#include "game/props/Player_Refrences.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

// The bot plays the shipped colouring and dressing levels through their panels.
class PanelLevels : public testing_support::ShippedLevelTest {
protected:
    /// Opens "Game Play" at `level` and lets the bot play until the reward panel shows, at most
    /// `seconds` of game time.
    void Play(int level, float seconds) {
        OpenShippedLevel(level);
        game::ZoneBot bot(world());
        // Seconds are turned into frames at 60 a second, so 60 seconds allow 3600 frames; the loop
        // ends early with the reward.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f) && !RewardShown(); ++frame) {
            PlayBotFrame(bot);
        }
    }
    // Paths start at a root object of the scene. Inactive objects are found as well, which the
    // checks on the closed panel and the outfit not worn depend on.
    engine::GameObject* Find(const std::string& path) {
        return world().Scenes().GetSceneByName("Game Play")->FindPath(path);
    }
};

TEST_F(PanelLevels, TheBotColoursEachFruitInTurnAndTheBananaCompletesTheMission) {
    Play(6, 60.0f);
    ASSERT_TRUE(RewardShown());
    EXPECT_EQ(log->Count("Colour The Fruits Activity Completed"), 1);
    for (const char* fruit : {"Mango", "Apple", "Banana"}) {
        const std::string board = std::string("HUD/Drawing/Board/") + fruit;
        // The preview's fill and the picture's paint are checked apart, because a full preview
        // alone would not prove that strokes landed on the surface.
        EXPECT_EQ(Find(board + " Preview/Fill")->GetComponent<engine::Image>()->fillAmount(), 1.0f)
            << fruit;
        EXPECT_GT(Find(board + " Picture")->GetComponent<engine::PaintSurface>()->Coverage(), 0.1f)
            << fruit << ": the strokes really painted it";
    }
    EXPECT_FALSE(Find("HUD/Drawing")->activeSelf()) << "the panel closes with the mission";
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

TEST_F(PanelLevels, TheBotPicksAnOutfitWearsItAndBothCheckpointsStartTheClosingTalk) {
    // Statics outlive a world, so a value left by an earlier test in the same process would upset
    // the counts below; they are set before the level opens.
    game::Player_Refrences::dressvalue = 0;
    game::Dinning_Table::k = 0;
    Play(7, 90.0f);
    ASSERT_TRUE(RewardShown());
    EXPECT_EQ(log->Count("Dress For The Party Activity Completed"), 1);
    EXPECT_EQ(game::Player_Refrences::dressvalue, 1) << "the first outfit was picked";
    EXPECT_TRUE(Find("Player/Summer Outfit")->activeSelf());
    EXPECT_FALSE(Find("Player/Party Outfit")->activeSelf());
    EXPECT_EQ(game::Dinning_Table::k, 2) << "both checkpoints passed";
    // The mission text still holds the last brief, which shows that the closing talk did start.
    EXPECT_EQ(game::Mission_Brief::Instance()->MissionText->text,
              "Walk out to the garden party in your new outfit.");
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

}  // namespace
