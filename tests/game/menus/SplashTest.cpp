/*
 * Checks how long the splash stays up and what the main menu shows and reports once it has taken
 * over.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/ads/GoogleAnalytics.h"
#include "tests/game/menus/FrontEndScenes.h"

namespace {

using Splash = testing_support::FrontEndTest;

TEST_F(Splash, FirstLaunchShowsTheSplashForThreeSecondsThenTheMainMenu) {
    // A paused clock left by an earlier scene would hold the splash for ever.
    engine::Time::SetTimeScale(0.0f);
    world().Scenes().LoadScene("Splash");
    // The two waits enclose the 3 s mark: the splash must still be up at 2.95 s and gone at 3.05
    // s, although the clock was stopped before it loaded.
    StepSeconds(2.95f);
    EXPECT_NE(Loaded("Splash"), nullptr);
    EXPECT_EQ(Loaded("Main Menu"), nullptr);
    StepSeconds(0.1f);
    EXPECT_EQ(Loaded("Splash"), nullptr);
    ASSERT_NE(Loaded("Main Menu"), nullptr);
    EXPECT_EQ(At("Main Menu", "Screen/Sound Button/Icon").GetComponent<engine::Image>()->sprite,
              "Sound On")
        << "the splash's sound manager switched the sound on";
    const auto titles = game::GoogleAnalytics::instance()->sentTitles();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), "Main Menu");
}

}  // namespace
