/*
 * Plays the gate cutscene from its trigger zone twice, once to its natural end and once skipped by
 * the bot, and expects the companion at the same spot by the door both times. The fixture keeps
 * pointers to objects in two scenes: the environment holds the director, the companion and the
 * shot cameras, while the player comes from the gameplay scene. Both tests begin with
 * StartFromTheZone, which has to succeed before any timing counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "engine/cutscene/Director.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/ZoneBot.h"
#include "game/camera/CameraManager.h"
#include "game/core/UIManager.h"
#include "game/guidance/TimelineManager.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

// The shipped cutscene of the test environment, started from its zone in front of the yard.
class GateCutscene : public testing_support::ShippedLevelTest {
protected:
    void SetUp() override {
        OpenTestEnvironment(1);
        environment = world().Scenes().GetSceneByName("Test Environment");
        ASSERT_NE(environment, nullptr);
        gameplay = world().Scenes().GetSceneByName("Game Play");
        director = environment->FindPath("Gate Cutscene")->GetComponent<engine::Director>();
        companion = environment->FindPath("Companion");
        // Looked up before the start, because the model has no parent while the cutscene plays and
        // this path would no longer lead to it.
        companionModel = environment->FindPath("Companion/Model");
        player = gameplay->FindPath("Player");
        brain = game::CameraManager::Instance()->CameraBrain.Get();
    }
    // Puts the player in the cutscene's zone and presses the action button it shows.
    void StartFromTheZone() {
        player->transform().SetPosition({23.5f, 0.0f, 6.5f});
        // Gives the zone a few frames to notice the player and show its button; without the button
        // there is nothing to press.
        Step(5);
        ASSERT_TRUE(game::ZoneBot::PressActionButton());
        Step();
        ASSERT_TRUE(director->isPlaying());
    }
    engine::Vec3 ShotCamera(const char* name) {
        return environment->FindPath(std::string("Cutscene Cameras/") + name)
            ->transform()
            .position();
    }

    engine::Scene* environment = nullptr;
    engine::Scene* gameplay = nullptr;
    engine::Director* director = nullptr;
    engine::GameObject* companion = nullptr;
    engine::GameObject* companionModel = nullptr;
    engine::GameObject* player = nullptr;
    engine::CameraBrain* brain = nullptr;
};

TEST_F(GateCutscene, CameraFliesFromTheGateToTheHouseWhileTheCompanionWalksToTheDoor) {
    StartFromTheZone();
    EXPECT_EQ(companionModel->transform().parent(), nullptr) << "the companion is the cutscene's";
    EXPECT_TRUE(game::UIManager::Instance()->isInFocus());
    StepSeconds(1.0f);
    EXPECT_EQ(brain->ActiveVirtualCamera()->name(), "Gate Shot");
    EXPECT_LT(engine::Distance(brain->transform().position(), ShotCamera("Gate Shot")), 0.5f);
    StepSeconds(3.0f);
    EXPECT_EQ(brain->ActiveVirtualCamera()->name(), "House Shot");
    // Counting starts about 4 s into the cutscene, so 240 more frames put its full length near 8
    // s. The cap of 600 ends the loop if the director never switches itself off.
    int frames = 0;
    while (director->gameObject().activeSelf() && frames < 600) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 4 * 60, 2) << "the cutscene switches itself off at its end";
    EXPECT_FALSE(game::TimelineManager::Instance()->IsTimelinePlaying);
    EXPECT_EQ(companionModel->transform().parent(), &companion->transform());
    // Measured on the companion itself and not on its model, so the walk has to carry over to the
    // parent once the model is back under it. The door spot is x = 19.5, z = -3.2, hence the plus
    // sign.
    const engine::Vec3 at = companion->transform().position();
    EXPECT_LT(std::hypot(at.x - 19.5f, at.z + 3.2f), 0.3f) << at.x << ", " << at.z;
    EXPECT_FALSE(game::UIManager::Instance()->isInFocus());
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

TEST_F(GateCutscene, TheBotSkipsItAndTheCutsceneEndsAtItsLastFrame) {
    StartFromTheZone();
    StepSeconds(0.5f);
    game::ZoneBot bot(world());
    int frames = 0;
    while (game::TimelineManager::Instance()->IsTimelinePlaying && frames < 600) {
        // The bot acts before the world steps, so a press on the skip button can take effect in
        // the same frame.
        bot.Step(1.0f / 60.0f);
        Step();
        ++frames;
    }
    // Some 450 frames would still be left after half a second, so ending within 10 can only come
    // from the skip.
    EXPECT_LE(frames, 10) << "skipped, not waited out";
    const engine::Vec3 at = companion->transform().position();
    EXPECT_LT(std::hypot(at.x - 19.5f, at.z + 3.2f), 0.3f) << at.x << ", " << at.z;
    EXPECT_FALSE(game::TimelineManager::Instance()->SkipButton->gameObject().activeSelf());
}

}  // namespace
