#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/ads/GoogleAnalytics.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/core/UIManager.h"
#include "tests/support/TestWorld.h"

namespace {

using game::PlayerPrefsManager;
using testing_support::WorldTest;

// Plays the shipped gameplay scene from its file, as the game does.
class SampleScene : public WorldTest {
protected:
    void OpenGamePlay() {
        world().scenes().LoadScene("Game Play");
        Step();
        world().scenes().FinishPendingReads();
    }
    std::string Reward() const { return game::UIManager::Instance()->MissionRewardTxt->text; }
    bool Panel() const { return game::UIManager::Instance()->MissionCompletePanel->activeSelf(); }
};

TEST_F(SampleScene, StoredLevelStartsCompletesAndUnlocksTheNext) {
    OpenGamePlay();
    EXPECT_EQ(log->Count("Walk To The Bench Activity Start"), 1);
    EXPECT_EQ(log->Count("Visit The Shop Activity Start"), 0);
    Step();
    EXPECT_NE(world().scenes().GetSceneByName("Test Environment"), nullptr);
    EXPECT_EQ(world().scenes().ActiveScene()->name(), "Test Environment");

    // OnInit comes 1.5 s after the start and asks for a completion 2 s later.
    StepSeconds(1.4f);
    EXPECT_EQ(log->Count("Working"), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(log->Count("Working"), 1);
    StepSeconds(1.8f);
    EXPECT_FALSE(Panel());
    StepSeconds(0.2f);
    EXPECT_TRUE(Panel());
    EXPECT_EQ(Reward(), "X100");
    EXPECT_EQ(PlayerPrefsManager::UnlockedLevel(), 1);
    EXPECT_EQ(game::GoogleAnalytics::instance()->sentTitles(),
              (std::vector<std::string>{"Walk To The Bench Activity Start",
                                        "Walk To The Bench Activity Completed"}));
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

TEST_F(SampleScene, NextButtonLoadsTheFollowingLevelThroughTheLoadingPanel) {
    OpenGamePlay();
    Step();
    StepSeconds(4.0f);
    ASSERT_TRUE(Panel());
    engine::GameObject* next =
        world().scenes().GetSceneByName("Game Play")->FindPath("HUD/MissionComplete/NextButton");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(PlayerPrefsManager::CurrentLevel(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    world().scenes().FinishPendingReads();
    Step();
    world().scenes().FinishPendingReads();
    Step();
    EXPECT_EQ(log->Count("Visit The Shop Activity Start"), 1);
    StepSeconds(4.1f);
    EXPECT_TRUE(Panel());
    EXPECT_EQ(Reward(), "X250");
    EXPECT_EQ(PlayerPrefsManager::UnlockedLevel(), 2);
    EXPECT_EQ(log->Count("Visit The Shop Skip"), 1);
    EXPECT_EQ(log->Count("Shop visited"), 1);
    EXPECT_EQ(game::GoogleAnalytics::instance()->sentTitles().size(), 6u)
        << "the analytics component survived the reload";
}

}  // namespace
