/*
 * Plays a ten-second cutscene in the gameplay scene and checks what it takes from the player and
 * gives back. The fixture wires a timeline to the player's model, a cutscene camera, a signal and
 * the cutscene's own object. The controller's Play binds player and camera and starts it, and the
 * end comes when the cutscene's object is switched off, whether by the timeline or by hand.
 * ExpectCutsceneMode compares the whole shared state in one call, so normal end, skip and early
 * stop are held to the same result.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "engine/cutscene/Director.h"
#include "engine/ik/GrounderFBBIK.h"
#include "engine/ik/LookAtIK.h"
#include "engine/ui/Button.h"
#include "game/character/CharacterController.h"
#include "game/guidance/TimelineController.h"
#include "game/guidance/TimelineEvents.h"
#include "game/guidance/TimelineHandler.h"
#include "game/guidance/TimelineManager.h"
#include "tests/game/camera/CameraRig.h"
#include "tests/support/VectorAssertions.h"

namespace {

using Update = engine::CameraBrain::UpdateMethod;
using engine::Vec3;

// Ten seconds: the player's model walks 10 m along z, a shot of the cutscene's camera, a
// signal at 5 s, and the cutscene's own object switched off at its end.
constexpr const char* kTimeline = R"({"duration": 10, "tracks": [
    {"name": "Player", "kind": "animation", "keys": [
        {"time": 0, "position": [0, 0, 0]}, {"time": 10, "position": [0, 0, 10]}]},
    {"name": "Camera", "kind": "camera", "shots": [{"start": 0, "end": 10, "camera": "Shot"}]},
    {"name": "Signals", "kind": "signal", "markers": [{"time": 5, "signal": "half"}]},
    {"name": "Cutscene", "kind": "activation", "spans": [{"start": 0, "end": 10}]}]})";

class CutsceneTest : public camera_testing::CameraRigTest {
protected:
    void Open(bool skipAble = true) {
        // The callback adds to a gameplay scene that is already built, as it uses the player and
        // the UI from its first lines on.
        CameraRigTest::Open([this, skipAble](engine::Scene& scene) {
            engine::GameObject& player = *gameplay.player;
            model = &scene.CreateObject("Model");
            // The model is a child of the player's root, with an animator of its own. The cutscene
            // lifts it out and has to put it back under this parent.
            model->transform().SetParent(&player.transform(), false);
            auto& modelAnimator = model->AddComponent<engine::Animator>();
            player.GetComponent<game::CharacterController>()->m_Character = &modelAnimator;
            grounder = &player.AddComponent<engine::GrounderFBBIK>();
            lookAt = &player.AddComponent<engine::LookAtIK>();
            handler = &player.AddComponent<game::TimelineHandler>();
            handler->m_Character = &modelAnimator;

            engine::GameObject& skip = scene.CreateObject("Skip Cutscene");
            skip.transform().SetParent(&gameplay.ui->transform(), false);
            skipButton = &skip.AddComponent<engine::Button>();
            sign = &scene.CreateObject("Sign");
            manager = &scene.CreateObject("Timelines").AddComponent<game::TimelineManager>();
            manager->SkipButton = skipButton;
            manager->HideObjects.emplace_back(sign);

            cutCameras = &scene.CreateObject("Cut Cameras");
            shot = &scene.CreateObject("Shot").AddComponent<engine::VirtualCamera>();
            shot->transform().SetParent(&cutCameras->transform(), false);
            // Off until the cutscene starts, so the shot cannot become the active camera during
            // play.
            cutCameras->SetActive(false);

            engine::GameObject& cutscene = scene.CreateObject("Cutscene");
            director = &cutscene.AddComponent<engine::Director>();
            // std::get throws if Parse returned its other alternative, so a mistake in the
            // timeline text ends the test here and not in a later check.
            director->SetTimelineAsset(std::get<std::shared_ptr<const engine::TimelineAsset>>(
                engine::TimelineAsset::Parse(kTimeline, "cut.json", "cut")));
            // Only the shot and the cutscene's object are bound by hand. "Player" and "Camera" are
            // left for the controller, and the first test checks that it fills them.
            director->SetBinding("Shot", &shot->gameObject());
            director->SetBinding("Cutscene", &cutscene);
            // The name must be the same as the signal in the timeline's marker, as it is what
            // joins the two.
            director->signals.push_back({"half", {}});
            director->signals.back().events.AddPersistent([this] { ++halves; });
            events = &cutscene.AddComponent<game::TimelineEvents>();
            events->SkipAble = skipAble;
            events->Cameras = cutCameras;
            events->OnTimelineStart.AddPersistent([this] { ++starts; });
            events->OnTimelineEnd.AddPersistent([this] { ++ends; });
            // Switched off after all parts are wired, so nothing starts while the scene is being
            // built.
            cutscene.SetActive(false);

            controller =
                &scene.CreateObject("Play Cutscene").AddComponent<game::TimelineController>();
            controller->SetPlayer = true;
            controller->playableDirector = director;
        });
        // Taken before any cutscene plays. During one the player's animator has no controller, and
        // afterwards it must have exactly this one back.
        rootController = gameplay.gameManager->Player->runtimeAnimatorController();
    }

    // Everything a cutscene takes from the player, as it stands.
    void ExpectCutsceneMode(bool on) {
        EXPECT_EQ(manager->IsTimelinePlaying, on);
        EXPECT_EQ(gameplay.ui->isInFocus(), on);
        EXPECT_EQ(gameplay.input->CanControl, !on);
        EXPECT_EQ(sign->activeSelf(), !on);
        EXPECT_EQ(grounder->enabled(), !on);
        EXPECT_EQ(lookAt->enabled(), !on);
        EXPECT_EQ(cutCameras->activeSelf(), on);
        // During the cutscene the model stands at the scene root, where the timeline can move it
        // without the player's root carrying it along.
        EXPECT_EQ(model->transform().parent(), on ? nullptr : &gameplay.player->transform());
        EXPECT_EQ(brain->m_UpdateMethod, on ? Update::SmartUpdate : Update::FixedUpdate);
        if (on) {
            EXPECT_EQ(gameplay.gameManager->Player->runtimeAnimatorController(), nullptr);
        } else {
            EXPECT_EQ(gameplay.gameManager->Player->runtimeAnimatorController(), rootController);
            // Checked only when the cutscene is over, since whether the button shows during one
            // depends on SkipAble.
            EXPECT_FALSE(skipButton->gameObject().activeSelf());
        }
    }

    engine::GameObject* model = nullptr;
    engine::GrounderFBBIK* grounder = nullptr;
    engine::LookAtIK* lookAt = nullptr;
    game::TimelineHandler* handler = nullptr;
    engine::Button* skipButton = nullptr;
    engine::GameObject* sign = nullptr;
    game::TimelineManager* manager = nullptr;
    engine::GameObject* cutCameras = nullptr;
    engine::VirtualCamera* shot = nullptr;
    engine::Director* director = nullptr;
    game::TimelineEvents* events = nullptr;
    game::TimelineController* controller = nullptr;
    std::shared_ptr<const engine::AnimatorController> rootController;
    int starts = 0;
    int ends = 0;
    int halves = 0;
};

TEST_F(CutsceneTest, PlayBindsPlayerAndCameraTakesControlAndGivesItBackAtTheEnd) {
    Open();
    EXPECT_FALSE(skipButton->gameObject().activeSelf()) << "hidden from the start";
    controller->Play();
    EXPECT_EQ(director->Binding("Player"), model);
    EXPECT_EQ(director->Binding("Camera"), &brain->gameObject());
    EXPECT_EQ(director->Binding("Shot"), &shot->gameObject()) << "others kept";
    EXPECT_TRUE(log->Contains("Timeline working", engine::LogLevel::Info));
    EXPECT_EQ(log->Count("Cutscenewewe"), 1);
    EXPECT_EQ(log->Count("asdasda"), 1);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(skipButton->gameObject().activeSelf());

    StepSeconds(4.0f);
    ExpectCutsceneMode(true);
    EXPECT_EQ(brain->ActiveVirtualCamera(), shot);
    // The model walks 10 m in 10 s, so 4 s bring it to z = 4.
    EXPECT_NEAR(model->transform().position().z, 4.0f, 0.05f);
    EXPECT_TRUE(testing_support::Near(gameplay.player->transform().position(),
                                      model->transform().position(), 0.05f))
        << "the root follows the model";

    // Brings the total to 10.5 s, past the signal at 5 s and the end at 10 s, each of which must
    // have been raised exactly once.
    StepSeconds(6.5f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(halves, 1);
    EXPECT_FALSE(director->isPlaying());
    ExpectCutsceneMode(false);
    EXPECT_NEAR(gameplay.player->transform().position().z, 10.0f, 0.05f);
    // The root trails the model by a frame, which at 1 m/s and 60 frames a second is under 0.02 m
    // and so within the tolerance.
    EXPECT_TRUE(testing_support::Near(model->transform().localPosition(), Vec3(0.0f), 0.05f))
        << "back under the root where the root stood a frame ago";
    EXPECT_EQ(brain->ActiveVirtualCamera(), orbit);
}

TEST_F(CutsceneTest, SkipHalfwayPlaysTheLastMomentAndEndsAsTheCutsceneDoes) {
    Open();
    controller->Play();
    StepSeconds(2.0f);
    ASSERT_TRUE(skipButton->Click());
    // The skip jumps from 2 s to 9.9 s and leaves the last 0.1 s to play, so that the ordinary end
    // does the clean-up. The signal at 5 s lies in the stretch jumped over and is raised by the
    // click itself.
    EXPECT_NEAR(director->time(), 9.9, 1e-6);
    EXPECT_EQ(halves, 1) << "a signal skipped over is still raised";
    EXPECT_EQ(ends, 0) << "the end comes from the cutscene itself";
    ExpectCutsceneMode(true);
    // A second press in the last moment does not take the cutscene back.
    StepSeconds(0.05f);
    // The time is now about 9.95 s. A press that jumped to 9.9 s again would turn the cutscene
    // back, and repeated presses could keep it from ending.
    skipButton->Click();
    EXPECT_GT(director->time(), 9.9);
    StepSeconds(0.2f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(halves, 1);
    ExpectCutsceneMode(false);
    EXPECT_NEAR(gameplay.player->transform().position().z, 10.0f, 0.05f);
}

TEST_F(CutsceneTest, SwitchingTheCutsceneOffEarlyUndoesEverythingAtOnce) {
    Open();
    controller->Play();
    StepSeconds(3.0f);
    // No step follows before the checks, so everything has to be given back within this call and
    // not in a later frame.
    director->gameObject().SetActive(false);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(director->isPlaying());
    ExpectCutsceneMode(false);
    const Vec3 where = gameplay.player->transform().position();
    EXPECT_NEAR(where.z, 3.0f, 0.1f) << "the player stays where the cutscene left it";
    StepSeconds(1.0f);
    // The cutscene stopped at 3 s, so the signal at 5 s was not reached and must not be raised by
    // the stop, unlike with a skip.
    EXPECT_EQ(halves, 0);
    EXPECT_TRUE(gameplay.input->CanControl);
}

TEST_F(CutsceneTest, UnskippableCutsceneNeverShowsTheSkipButton) {
    Open(false);
    controller->Play();
    bool shown = false;
    // 700 frames of 1/60 s are about 11.7 s, longer than the cutscene. The button is looked at
    // after every frame, because one look at the end would miss a button that had been shown and
    // hidden again.
    for (int frame = 0; frame < 700; ++frame) {
        Step();
        shown = shown || skipButton->gameObject().activeSelf();
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(skipButton->onClick.ListenerCount(), 1u) << "the handler is attached all the same";
    EXPECT_EQ(ends, 1);
}

TEST_F(CutsceneTest, OtherCharacterWithItsModelAtTheSceneRootIsTakenBackAtTheStart) {
    Open();
    engine::Scene& scene = director->gameObject().scene();
    engine::GameObject& companion = scene.CreateObject("Companion");
    companion.AddComponent<engine::Animator>();
    auto& companionHandler = companion.AddComponent<game::TimelineHandler>();
    engine::GameObject& companionModel = scene.CreateObject("Companion Model");
    // Three metres from its root, so a root that followed its model would visibly move.
    companionModel.transform().SetPosition({3, 0, 0});
    companionHandler.m_Character = &companionModel.AddComponent<engine::Animator>();
    events->OtherCharacters.emplace_back(&companionHandler);
    controller->Play();
    // This model begins at the scene root, yet Play puts it under the companion. The timeline has
    // no track for it.
    EXPECT_EQ(companionModel.transform().parent(), &companion.transform());
    StepSeconds(1.0f);
    // Following a model that is its own child would never settle: each move of the root towards
    // the model would carry the model 3 m further on.
    EXPECT_TRUE(testing_support::Near(companion.transform().position(), Vec3(0.0f)))
        << "a model under its root does not drag the root along";
    // Reaches 10.5 s, so the parent is checked again after the cutscene has ended.
    StepSeconds(9.5f);
    EXPECT_EQ(companionModel.transform().parent(), &companion.transform());
}

}  // namespace
