/*
 * Presses the main menu's buttons in the shipped scenes and compares the stored settings, the
 * listener's volume, the log and what the menu shows. Most tests start with OpenMainMenu, which
 * also answers the rating pop-up that would cover the buttons. A setting the menu must pick up as
 * it opens is written before the menu loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdIds.h"
#include "game/ads/GoogleAnalytics.h"
#include "tests/game/menus/FrontEndScenes.h"

namespace {

class MainMenu : public testing_support::FrontEndTest {
protected:
    bool Press(const std::string& button) {
        return At("Main Menu", "Screen/" + button).GetComponent<engine::Button>()->Click();
    }
    std::string SoundPicture() {
        return At("Main Menu", "Screen/Sound Button/Icon").GetComponent<engine::Image>()->sprite;
    }
    std::string AnalyticsLabel() {
        return At("Main Menu", "Screen/Privacy Card/Analytics Switch/Label")
            .GetComponent<engine::Text>()
            ->text;
    }
};

TEST_F(MainMenu, PressingTheSoundButtonTwiceReturnsToTheStart) {
    OpenMainMenu();
    // The splash has already switched the sound on, so the first press mutes: the stored 1 becomes
    // 0 and the volume drops from 1 to 0.
    ASSERT_TRUE(Press("Sound Button"));
    EXPECT_EQ(world().Settings().GetInt("sound"), 0);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_EQ(SoundPicture(), "Sound Off");
    ASSERT_TRUE(Press("Sound Button"));
    EXPECT_EQ(world().Settings().GetInt("sound"), 1);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(SoundPicture(), "Sound On");
}

TEST_F(MainMenu, AStoredSoundValueWithoutAPictureShowsTheStateItMeans) {
    for (const auto& [stored, picture] :
         std::vector<std::pair<int, std::string>>{{7, "Sound On"}, {-1, "Sound Off"}}) {
        // Each value gets a fresh world, and SetUp then registers the Game Play scene in it again.
        MakeWorld();
        SetUp();
        world().Scenes().LoadScene("Splash");
        // Lets the splash's sound manager start first: it stores 1 when it starts, which would
        // overwrite a value set any earlier.
        Step(2);
        world().Settings().SetInt("sound", stored);  // a hand-edited file read mid-run
        // The rating pop-up is left unanswered, since the icon is only read and nothing is
        // pressed.
        StepSeconds(3.1f);
        EXPECT_EQ(SoundPicture(), picture) << stored;
    }
}

TEST_F(MainMenu, TheAnalyticsSwitchWritesTheKey) {
    OpenMainMenu();
    EXPECT_FALSE(world().Settings().HasKey("analyticsOff"));
    EXPECT_EQ(AnalyticsLabel(), "Analytics: On") << "a missing key means on";
    ASSERT_TRUE(Press("Privacy Card/Analytics Switch"));
    EXPECT_EQ(world().Settings().GetInt("analyticsOff"), 1);
    EXPECT_EQ(AnalyticsLabel(), "Analytics: Off");
    ASSERT_TRUE(Press("Privacy Card/Analytics Switch"));
    // Switching back on writes 0 and does not remove the key, so a missing key and a stored 0 both
    // read as on.
    EXPECT_EQ(world().Settings().GetInt("analyticsOff"), 0);
    EXPECT_EQ(AnalyticsLabel(), "Analytics: On");
}

TEST_F(MainMenu, ShowsAStoredAnalyticsChoiceWhenItOpens) {
    world().Settings().SetInt("analyticsOff", 1);
    OpenMainMenu();
    EXPECT_EQ(AnalyticsLabel(), "Analytics: Off");
}

TEST_F(MainMenu, TheAnalyticsSwitchShowsWhatAnalyticsDoesWithAHandEditedValue) {
    // Any press has to start from what the label says: 2 counts as off, so one press stores 0 and
    // turns analytics on.
    world().Settings().SetInt("analyticsOff", 2);
    OpenMainMenu();
    ASSERT_TRUE(game::GoogleAnalytics::AnalyticsOff());
    EXPECT_EQ(AnalyticsLabel(), "Analytics: Off");
    ASSERT_TRUE(Press("Privacy Card/Analytics Switch"));
    EXPECT_EQ(world().Settings().GetInt("analyticsOff"), 0);
    EXPECT_EQ(AnalyticsLabel(), "Analytics: On");
}

TEST_F(MainMenu, TheLinkButtonsGoThroughTheAdsFacade) {
    OpenMainMenu();
    const game::AdIds::Settings& ids = game::AdIds::Current();
    struct Case {
        const char* button;
        std::vector<std::string> lines;
    };
    for (const Case& c :
         {Case{"Rate Button",
               {"Rating Working", "Open URL: " + ids.GooglePlayAppLink + ids.ApplicationId}},
          Case{"More Games Button", {"Open URL: " + ids.MoreGamesURL}},
          Case{"Privacy Button", {"Open URL: " + ids.PrivacyURL}}}) {
        // Cleared for each button, so a line logged by an earlier one cannot satisfy this case.
        log->Clear();
        ASSERT_TRUE(Press(c.button)) << c.button;
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(log->Contains(line, engine::LogLevel::Info)) << c.button << ": " << line;
        }
    }
    EXPECT_NE(Loaded("Main Menu"), nullptr) << "none of them leaves the menu";
}

}  // namespace
