/*
 * Checks the HUD of a gameplay scene with a single activity: how its opacities move with game
 * time, which panels the mission results open, which level comes next, and the notice shown while
 * saving fails. The fixture loads the scene and runs one frame, after which tests call the HUD
 * directly. Effects that are immediate are checked at once, and fades are checked after stepping
 * time in frames of 0.05 s. Level numbers pass through PlayerPrefsManager into the settings store,
 * whose write failures come back to the HUD as text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerPrefsManager.h"
#include "tests/support/GameplayScene.h"
#include "tests/support/TestWorld.h"

namespace {

using game::PlayerPrefsManager;
using testing_support::GameplayScene;
using testing_support::WorldTest;

class Hud : public WorldTest {
protected:
    void Open() {
        world().Scenes().RegisterScene(
            "Game Play", [this](engine::Scene& scene) { gameplay.Build(scene, {0}); });
        world().Scenes().LoadScene("Game Play");
        Step();
    }
    float ControlsAlpha() const { return gameplay.ui->ControlsGroup->alpha; }
    float IndicatorsAlpha() const { return gameplay.ui->HUDIndicatorGroup->alpha; }

    GameplayScene gameplay;
};

TEST_F(Hud, InitHidesTheActionButtonAndFadesTheControlsInOverOneSecond) {
    Open();
    EXPECT_FALSE(gameplay.ui->ActionButton->gameObject().activeSelf());
    StepSeconds(0.5f, 0.05f);
    // The fade runs at 1 per second, so about 0.5 is expected after half a second. The tolerance
    // is a little more than one frame's 0.05, since the frame inside Open may already count. At
    // 1.1 s the value has stopped at exactly 1.
    EXPECT_NEAR(ControlsAlpha(), 0.5f, 0.06f);
    StepSeconds(0.6f, 0.05f);
    EXPECT_EQ(ControlsAlpha(), 1.0f);
}

TEST_F(Hud, FocusReversedHalfWayClimbsBackInHalfASecond) {
    Open();
    // Waits out the opening fade, so that the fall starts from a full 1.
    StepSeconds(1.0f, 0.05f);
    gameplay.ui->Focus(true);
    // Control and raycasts switch in the call itself, while the opacities are still to move.
    EXPECT_FALSE(gameplay.input->CanControl);
    EXPECT_FALSE(gameplay.ui->ControlsGroup->blocksRaycasts);
    StepSeconds(0.5f, 0.05f);
    EXPECT_NEAR(ControlsAlpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(IndicatorsAlpha(), 0.5f, 1e-4f);
    gameplay.ui->Focus(false);
    EXPECT_TRUE(gameplay.input->CanControl);
    EXPECT_TRUE(gameplay.ui->ControlsGroup->blocksRaycasts);
    // The climb starts from the present value at the same rate of 1 per second: 0.5 + 0.25 = 0.75,
    // then 1 after another quarter of a second. A fade restarted from 0 would stand at 0.25 here.
    StepSeconds(0.25f, 0.05f);
    EXPECT_NEAR(ControlsAlpha(), 0.75f, 1e-4f);
    StepSeconds(0.25f, 0.05f);
    EXPECT_EQ(ControlsAlpha(), 1.0f);
}

TEST_F(Hud, OpacitiesStandStillWhileTheTimeScaleIsZero) {
    Open();
    StepSeconds(1.0f, 0.05f);
    gameplay.ui->Focus(true);
    StepSeconds(0.3f, 0.05f);
    // After 0.3 s about 0.7 is left. The two seconds stepped at scale 0 add no game time, so the
    // value must be exactly the same, and the last second is enough to bring it down to 0.
    const float before = ControlsAlpha();
    engine::Time::SetTimeScale(0.0f);
    gameplay.ui->Pause();
    StepSeconds(2.0f, 0.05f);
    EXPECT_TRUE(gameplay.ui->MissionPausePanel->activeSelf());
    EXPECT_EQ(ControlsAlpha(), before);
    engine::Time::SetTimeScale(1.0f);
    StepSeconds(1.0f, 0.05f);
    EXPECT_EQ(ControlsAlpha(), 0.0f);
}

TEST_F(Hud, MissionCompleteShowsTheRewardAndTakesFocus) {
    Open();
    // A reward of 0 still shows as "X0" rather than as an empty text, and the second call replaces
    // the first text.
    for (auto [coins, text] : {std::pair{0, "X0"}, std::pair{250, "X250"}}) {
        gameplay.ui->MissionComplete(coins);
        EXPECT_EQ(gameplay.ui->MissionRewardTxt->text, text);
    }
    EXPECT_TRUE(gameplay.ui->MissionCompletePanel->activeSelf());
    EXPECT_TRUE(gameplay.ui->isInFocus());
    gameplay.ui->MissionFailed();
    EXPECT_TRUE(gameplay.ui->MissionFailedPanel->activeSelf());
}

TEST_F(Hud, NextStoresTheFollowingLevelOrAMiddleLevelAfterTheLast) {
    Open();
    PlayerPrefsManager::SetCurrentLevel(8);
    gameplay.ui->Next();
    EXPECT_EQ(PlayerPrefsManager::CurrentLevel(), 9);
    // Level 9 is the last, so both 9 and a number beyond it lead to a draw from 1 to 7.
    for (int last : {9, 12}) {
        std::set<int> drawn;
        for (int i = 0; i < 200; ++i) {
            // The level is set again in every round because Next has just stored a drawn one, from
            // which it would simply go on to the following level.
            PlayerPrefsManager::SetCurrentLevel(last);
            gameplay.ui->Next();
            drawn.insert(PlayerPrefsManager::CurrentLevel());
        }
        // If the seven levels are equally likely, the chance that 200 draws miss one of them is
        // below one in a billion, so comparing the whole set does not make the test flaky.
        EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6, 7})) << "after level " << last;
    }
    EXPECT_TRUE(log->Count("7") > 0) << "the drawn level is written to the log";
}

TEST_F(Hud, SkipButtonCompletesTheRunningActivity) {
    Open();
    gameplay.ui->Skip_Button();
    EXPECT_TRUE(gameplay.ui->MissionCompletePanel->activeSelf());
    EXPECT_EQ(log->Count("Level0 Skip"), 1);
}

TEST_F(Hud, NoticeTellsThePlayerWhileProgressCannotBeSaved) {
    Open();
    engine::GameObject& notice = world().CreateObject("SaveNotice");
    gameplay.ui->SaveNotice = &notice;
    gameplay.ui->SaveNoticeTxt = &notice.AddComponent<engine::Text>();
    // Starts hidden, so the check after the step shows that a working store does not bring the
    // notice up.
    notice.SetActive(false);
    Step();
    EXPECT_FALSE(notice.activeSelf()) << "saving works";

    // Nothing can be saved under a file, whoever runs the game. (Writes still under way could
    // make the folder again.)
    world().Settings().Flush();
    const std::filesystem::path folder = world().Settings().FilePath().parent_path();
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "in the way";
    // A changed value gives the flush something to write; the 4 further down does the same for the
    // attempt that succeeds.
    PlayerPrefsManager::SetCurrentLevel(3);
    world().Settings().Flush();  // the write fails on the store's writer thread
    Step();
    ASSERT_TRUE(notice.activeSelf());
    EXPECT_EQ(gameplay.ui->SaveNoticeTxt->text, world().Settings().SaveProblem());
    EXPECT_TRUE(gameplay.ui->SaveNoticeTxt->text.starts_with("Progress cannot be saved: "))
        << gameplay.ui->SaveNoticeTxt->text;

    // With the file out of the way the folder can be made again, and the next write that succeeds
    // takes the notice down.
    std::filesystem::remove(folder);
    PlayerPrefsManager::SetCurrentLevel(4);
    world().Settings().Flush();
    Step();
    EXPECT_FALSE(notice.activeSelf()) << "saved again";
}

}  // namespace
