/*
 * Checks the cycle of the mission brief: Info_False opens the panel through the animator's "Open"
 * flag and hides the info button, and four seconds of game time later both are reversed. Two tests
 * work on a panel put together in SetUp and read the flag. The last one loads the shipped scene,
 * presses the real button through pointer input and reads the panel's scale instead.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Mission_Brief.h"
#include "tests/support/TestWorld.h"

namespace {

class MissionBrief : public testing_support::WorldTest {
protected:
    void SetUp() override {
        auto& panel = world().CreateObject("Brief");
        anim = &panel.AddComponent<engine::Animator>();
        // The button has an object of its own, so hiding it does not deactivate the brief, which
        // would cancel the wait.
        info = &world().CreateObject("Info").AddComponent<engine::Button>();
        brief = &panel.AddComponent<game::Mission_Brief>();
        brief->Anim = anim;
        brief->Info = info;
        // Comes after both references are set, so the brief has them in its first frame.
        Step();
    }
    engine::Animator* anim = nullptr;
    engine::Button* info = nullptr;
    game::Mission_Brief* brief = nullptr;
};

TEST_F(MissionBrief, OpensForFourSecondsOfGameTimeAndGivesTheButtonBack) {
    EXPECT_EQ(game::Mission_Brief::Instance(), brief);
    brief->Info_False();
    EXPECT_TRUE(anim->GetBool("Open"));
    EXPECT_FALSE(info->gameObject().activeSelf()) << "it cannot be pressed twice";
    StepSeconds(3.9f);
    EXPECT_TRUE(anim->GetBool("Open"));
    EXPECT_FALSE(info->gameObject().activeSelf());
    // 3.9 s and 0.15 s make 4.05 s, just past the four second wait.
    StepSeconds(0.15f);
    EXPECT_FALSE(anim->GetBool("Open"));
    EXPECT_TRUE(info->gameObject().activeSelf());
}

TEST_F(MissionBrief, DeactivatingTheBriefCancelsTheClose) {
    brief->Info_False();
    StepSeconds(1.0f);
    // Three of the four seconds are left here. Both five second stretches that follow are longer,
    // so a wait that ran on or resumed would have closed the panel.
    brief->gameObject().SetActive(false);
    StepSeconds(5.0f);
    brief->gameObject().SetActive(true);
    StepSeconds(5.0f);
    EXPECT_TRUE(anim->GetBool("Open")) << "the panel stays as it was";
    EXPECT_FALSE(info->gameObject().activeSelf());
}

// The shipped HUD: the info button opens the panel, which scales in and out again.
using ShippedMissionBrief = testing_support::WorldTest;

TEST_F(ShippedMissionBrief, InfoButtonShowsThePanelAndItClosesByItself) {
    world().Scenes().LoadScene("Game Play");
    StepSeconds(4.0f);  // the environment is in and the view has cleared
    engine::Scene& scene = *world().Scenes().GetSceneByName("Game Play");
    engine::GameObject& button = *scene.FindPath("HUD/InfoButton");
    engine::GameObject& panel = *scene.FindPath("HUD/Mission Brief");
    ASSERT_TRUE(button.activeInHierarchy());
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 0.0f) << "closed at first";

    const engine::Vec2 screen = world().System<engine::Screen>().Size();
    const auto rect = button.GetComponent<engine::RectTransform>()->ScreenRect(screen);
    auto& pointers = world().System<engine::PointerInput>();
    // Down and up with the same pointer id at the centre of the button make one press, going
    // through the same input path as a finger.
    pointers.PointerDown(1, (rect.min + rect.max) * 0.5f);
    pointers.PointerUp(1, (rect.min + rect.max) * 0.5f);
    EXPECT_FALSE(button.activeSelf());
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1.0f) << "open";
    // 0.5 s and 3.6 s make 4.1 s since the press, so the button is back. The panel then needs the
    // next half second to scale out.
    StepSeconds(3.6f);
    EXPECT_TRUE(button.activeSelf());
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 0.0f) << "closed again";
}

}  // namespace
