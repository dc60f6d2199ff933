/*
 * Drives the player's input component through named axes and buttons and checks the move it passes
 * on. The scene has a camera whose rotation the test can set, since the move is relative to the
 * view. Input state is static and outlives a test, so TearDown puts the axes back to zero.
 */
#include <gtest/gtest.h>

#include "engine/cameras/CameraBrain.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"
#include "game/camera/CameraManager.h"
#include "game/character/CharacterController.h"
#include "game/character/ControllerInputManager.h"
#include "tests/support/GameplayScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec3;
using testing_support::GameplayScene;
using testing_support::WorldTest;

// The gameplay frame with a camera manager whose brain's object is the camera the input is
// relative to; no virtual camera moves it, so a test turns it by hand.
class PlayerInput : public WorldTest {
protected:
    void SetUp() override {
        world().Scenes().RegisterScene("Input", [this](engine::Scene& scene) {
            gameplay.Build(scene, {});
            engine::GameObject& camera = scene.CreateObject("Camera");
            brain = &camera.AddComponent<engine::CameraBrain>();
            camera.AddComponent<engine::Camera>();
            auto& cameras = scene.CreateObject("Cameras").AddComponent<game::CameraManager>();
            cameras.CameraBrain = brain;
            orbit = &scene.CreateObject("Orbit").AddComponent<engine::FreeLookCamera>();
            cameras.MainCamera = orbit;
            engine::GameObject& floor = scene.CreateObject("Floor");
            // The box is 1 high and centred at -0.5, so its top lies at height 0.
            floor.transform().SetPosition({0, -0.5f, 0});
            floor.AddComponent<engine::BoxCollider>().size = {40, 1, 40};
        });
        world().Scenes().LoadScene("Input");
        // One frame lets the new components start before a test touches them.
        Step();
    }
    void TearDown() override {
        engine::Input::SetAxisRaw("Horizontal", 0.0f);
        engine::Input::SetAxisRaw("Vertical", 0.0f);
    }
    // One frame down and one frame up, so a second Tap counts as a new press. After it, lastMove
    // is that of the frame with the button released.
    void Tap(const char* button) {
        engine::Input::PressButton(button);
        Step();
        engine::Input::ReleaseButton(button);
        Step();
    }

    GameplayScene gameplay;
    engine::CameraBrain* brain = nullptr;
    engine::FreeLookCamera* orbit = nullptr;  // without targets it keeps its object's placement
};

TEST_F(PlayerInput, RunTogglesOnEachPressAndDoublesTheMove) {
    engine::Input::SetAxisRaw("Vertical", 1.0f);
    Step();
    // A full stick gives a move of length 0.5 at a walk and 1.0 at a run.
    EXPECT_NEAR(engine::Length(gameplay.input->lastMove()), 0.5f, 1e-5f);
    Tap("Run");
    EXPECT_TRUE(gameplay.input->isRunning());
    Step(5);
    EXPECT_NEAR(engine::Length(gameplay.input->lastMove()), 1.0f, 1e-5f) << "it stays on";
    Tap("Run");
    EXPECT_NEAR(engine::Length(gameplay.input->lastMove()), 0.5f, 1e-5f);
}

TEST_F(PlayerInput, HeldJumpButtonJumpsOnce) {
    Step(30);
    engine::Input::PressButton("Jump");
    int rises = 0;
    float previous = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        const float vy = gameplay.body->velocity().y;
        // Counts upward crossings of 1 m/s: 0 to 5 adds one, 5 to 4.8 adds none. A held button
        // that jumped again after landing would make it two.
        rises += previous <= 1.0f && vy > 1.0f ? 1 : 0;
        previous = vy;
    }
    engine::Input::ReleaseButton("Jump");
    EXPECT_EQ(rises, 1);
}

TEST_F(PlayerInput, CameraLookingStraightDownLeavesOnlyTheSidewaysAxis) {
    // Pitched by 90 degrees, the forward direction is (0, -1, 0). Flattened onto the ground it has
    // no length and cannot be normalised, so the vertical axis must add exactly nothing, while the
    // camera's right is still level and usable.
    orbit->transform().SetRotation(engine::Euler({90, 0, 0}));
    Step();
    // The brain takes over the orbit's rotation during the step; this makes sure of it before the
    // input is judged.
    ASSERT_NEAR(brain->transform().forward().y, -1.0f, 1e-4f);
    engine::Input::SetAxisRaw("Vertical", 1.0f);
    Step();
    EXPECT_EQ(gameplay.input->lastMove(), Vec3(0.0f));
    engine::Input::SetAxisRaw("Horizontal", 1.0f);
    Step();
    const Vec3 move = gameplay.input->lastMove();
    EXPECT_NEAR(move.x, 0.5f, 1e-5f);
    EXPECT_NEAR(move.z, 0.0f, 1e-5f);
}

TEST_F(PlayerInput, WithoutControlTheCharacterGetsAZeroMoveAndTheControlsAreNotRead) {
    engine::Input::SetAxisRaw("Vertical", 1.0f);
    Step();
    const Vec3 lastMove = gameplay.input->lastMove();
    gameplay.input->CanControl = false;
    Tap("Run");
    Step(30);
    EXPECT_FALSE(gameplay.input->isRunning()) << "a press without control changes nothing";
    // The last move read stays as it was, not zeroed, even though the character itself is given a
    // zero move.
    EXPECT_EQ(gameplay.input->lastMove(), lastMove);
    EXPECT_EQ(gameplay.player->GetComponent<game::CharacterController>()->forwardAmount(), 0.0f);
}

}  // namespace
