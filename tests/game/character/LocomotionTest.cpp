/*
 * Plays the shipped character on the test environment and checks how it walks, runs, jumps, lands,
 * turns and meets a wall, and how the orbit camera follows. Most tests set an axis or press a
 * button, run frames and then compare positions, animator values or the grounded state with
 * bounds. The last two tests build a small world of their own for the ground probe. Axes are
 * static and are cleared in TearDown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/camera/CameraManager.h"
#include "game/character/CharacterController.h"
#include "game/character/ControllerInputManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsManager.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec3;
using testing_support::ShippedLevelTest;
using testing_support::WorldTest;

// The shipped gameplay scene on the test environment (its wall, steps and ramp), at a level
// without a mission, so that nothing takes control away; input goes in through the named axes
// and buttons.
class Locomotion : public ShippedLevelTest {
protected:
    void SetUp() override {
        OpenTestEnvironment();
        Step(30);  // the environment is in place and the player has settled
        player = &game::GameManager::Instance()->Player->gameObject();
        character = player->GetComponent<game::CharacterController>();
        animator = player->GetComponent<engine::Animator>();
        body = player->GetComponent<engine::Rigidbody>();
        // A fatal failure in SetUp skips the test body, so the tests can take a standing player
        // for granted.
        ASSERT_TRUE(character->isGrounded());
    }
    void TearDown() override {
        engine::Input::SetAxisRaw("Horizontal", 0.0f);
        engine::Input::SetAxisRaw("Vertical", 0.0f);
    }
    Vec3 Position() const { return player->transform().position(); }
    /// Walks (or runs) with the stick held for `seconds`; the distance covered on the ground.
    float Travel(float vertical, float seconds) {
        const Vec3 start = Position();
        engine::Input::SetAxisRaw("Vertical", vertical);
        StepSeconds(seconds);
        engine::Input::SetAxisRaw("Vertical", 0.0f);
        const Vec3 moved = Position() - start;
        // Height is left out, and it is the straight line from start to end, not the length of the
        // path.
        return std::hypot(moved.x, moved.z);
    }
    // The button is up again on return, but the release is first seen in the next frame the caller
    // runs.
    void Press(const char* button) {
        engine::Input::PressButton(button);
        Step();
        engine::Input::ReleaseButton(button);
    }
    /// Puts the player at `position` facing `heading` degrees about the vertical axis.
    void Place(Vec3 position, float heading) {
        player->transform().SetPositionAndRotation(position, engine::Euler({0, heading, 0}));
        // Frames for the body and the camera to settle at the new place before anything is
        // measured.
        Step(20);
    }

    engine::GameObject* player = nullptr;
    game::CharacterController* character = nullptr;
    engine::Animator* animator = nullptr;
    engine::Rigidbody* body = nullptr;
};

TEST_F(Locomotion, ForwardStickWalksAlongTheCamerasFlattenedForwardOnTheGround) {
    // Turn the orbit so that the camera looks along +X.
    game::CameraManager::Instance()->CameraRotateTo(-90.0f);
    Step(10);
    // Taken from the view as it is now, not worked out from the angle asked for. Multiplying by
    // (1, 0, 1) drops the height before normalising.
    const Vec3 cameraForward = engine::Normalize(
        game::CameraManager::Instance()->CameraBrain->transform().forward() * Vec3(1, 0, 1));
    const Vec3 start = Position();
    const float walked = Travel(1.0f, 2.0f);
    const Vec3 direction = engine::Normalize((Position() - start) * Vec3(1, 0, 1));
    EXPECT_GT(walked, 1.5f);
    // The path includes the turn at the start, so it gets 20 degrees of room; the final facing is
    // held to a dot product of 0.98, about 11 degrees.
    EXPECT_LT(engine::Angle(direction, cameraForward), 20.0f);
    EXPECT_GT(engine::Dot(player->transform().forward(), cameraForward), 0.98f)
        << "the character turned to the stick";
    EXPECT_NEAR(Position().y, 0.0f, 0.02f);
    EXPECT_TRUE(character->isGrounded());
    // Travel lets go of the stick without running another frame, so the animator still shows the
    // last walking frame.
    EXPECT_EQ(animator->GetFloat("Walk"), 1.0f);
}

TEST_F(Locomotion, RunningCoversClearlyMoreGroundThanWalking) {
    const float walked = Travel(1.0f, 2.0f);
    // Lets the character come to rest, so both distances start from a stand.
    Step(60);
    Press("Run");
    const float ran = Travel(1.0f, 2.0f);
    // The move doubles, but the bound is 1.8 to leave room for starting up: after 3 m walked, the
    // run has to cover more than 5.4 m.
    EXPECT_GT(ran, 1.8f * walked) << "walked " << walked << ", ran " << ran;
}

TEST_F(Locomotion, StandingJumpRisesAsAPersonsWouldAndLandsInLand) {
    const float ground = Position().y;
    Press("Jump");
    float highest = ground;
    bool sawJump = false;
    bool sawLand = false;
    for (int frame = 0; frame < 180; ++frame) {
        Step();
        highest = std::max(highest, Position().y);
        // States are looked at in each frame and latched, since both have passed by the time the
        // loop ends.
        sawJump = sawJump || animator->GetCurrentStateName(0) == "Jump";
        sawLand = sawLand || animator->GetCurrentStateName(0) == "Land";
    }
    EXPECT_GT(highest, ground + 0.5f);
    EXPECT_LT(highest, ground + 1.0f);
    EXPECT_TRUE(sawJump);
    EXPECT_TRUE(sawLand);
    EXPECT_TRUE(character->isGrounded());
    EXPECT_NEAR(Position().y, ground, 0.05f);
}

TEST_F(Locomotion, AirborneGravityIsTheMultiplierTimesNormalAtAnyFrameRate) {
    // A standing jump of 6 m/s under g' = multiplier * 9.81 peaks v^2 / 2g' up and lasts 2v / g'.
    // The frame rates differ from the 50 physics steps a second both ways, so extra gravity
    // added per frame rather than per step shows as a wrong acceleration.
    struct Case {
        float multiplier;
        float frameRate;
    };
    const std::vector<Case> cases = {{1, 60}, {2, 60}, {2, 30}, {2, 144}, {3, 60}, {4, 60}};
    const float power = 6.0f;
    const float g = std::abs(engine::Physics::gravity().y);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "multiplier " << c.multiplier << " at " << c.frameRate
                                        << " frames a second");
        const float dt = 1.0f / c.frameRate;
        Step(30);
        ASSERT_TRUE(character->isGrounded());
        character->m_GravityMultiplier = c.multiplier;
        character->m_JumpPower = power;
        const float ground = Position().y;
        engine::Input::PressButton("Jump");
        Step(1, dt);
        engine::Input::ReleaseButton("Jump");
        // Still standing here would skip the loop below and leave no samples.
        ASSERT_FALSE(character->isGrounded());

        // Vertical velocity against the physics clock, sampled while airborne.
        std::vector<std::pair<double, float>> samples;
        float highest = ground;
        // Starts at 1 because the frame of the jump itself, already run above, is part of the time
        // in the air.
        int frames = 1;
        while (!character->isGrounded() && frames < 600) {
            Step(1, dt);
            ++frames;
            highest = std::max(highest, Position().y);
            // Paired with the physics clock because velocity changes in physics steps: at 144
            // frames a second several frames show the same step, at 30 one frame may hold two.
            samples.emplace_back(world().Clock().fixedTime, body->velocity().y);
        }
        ASSERT_GE(samples.size(), 6u);
        // The first sample and the last two are left out, away from take-off and landing. At least
        // six samples keep the two ends apart: with six they are numbers 1 and 3.
        const auto& [t0, v0] = samples[1];
        const auto& [t1, v1] = samples[samples.size() - 3];
        const float expectedGravity = c.multiplier * g;
        EXPECT_NEAR(-(v1 - v0) / static_cast<float>(t1 - t0), expectedGravity,
                    0.02f * expectedGravity);
        // Physics steps the velocity before the position, which lowers the peak by about half
        // a step's travel.
        const float peak = power * power / (2.0f * expectedGravity) -
                           0.5f * power * engine::Time::fixedDeltaTime();
        EXPECT_NEAR(highest - ground, peak, 0.05f * peak);
        // With multiplier 2, 12 / 19.62 = 0.61 s. The tolerance includes two frames because
        // take-off and landing are seen at whole frames.
        const float duration = 2.0f * power / expectedGravity;
        EXPECT_NEAR(static_cast<float>(frames) * dt, duration, 0.05f + 2.0f * dt);
    }
}

TEST_F(Locomotion, OrbitCameraRidesAJumpOnlyPartlyAndSettlesAfterLanding) {
    auto* orbit = game::CameraManager::Instance()->MainCamera.Get();
    const engine::Transform& view = game::CameraManager::Instance()->CameraBrain->transform();
    struct Case {
        float damping;
        float largestShare;  // of the player's rise that the camera's may reach
    };
    // The shipped damping is read into the list before the loop starts to overwrite it. With it
    // the camera may rise by at most 0.6 of the player's rise, 0.48 m for 0.8 m; without damping
    // it has to follow exactly.
    for (const Case& c : std::vector<Case>{{orbit->m_FollowDamping.y, 0.6f}, {0.0f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "damping " << c.damping);
        orbit->m_FollowDamping.y = c.damping;
        Step(60);
        const float ground = Position().y;
        // The camera's height above the standing player. Taking it off later turns the view's
        // height into one that compares directly with the player's.
        const float offset = view.position().y - ground;
        Press("Jump");
        float playerRise = 0.0f;
        float cameraRise = 0.0f;
        float largestLag = 0.0f;
        do {
            Step();
            playerRise = std::max(playerRise, Position().y - ground);
            cameraRise = std::max(cameraRise, view.position().y - offset - ground);
            // The largest gap in any frame, up or down; comparing the two peaks alone would miss a
            // camera that arrives late.
            largestLag = std::max(largestLag, std::abs(view.position().y - offset - Position().y));
        } while (!character->isGrounded());
        EXPECT_GT(playerRise, 0.5f);
        EXPECT_LE(cameraRise, c.largestShare * playerRise + 1e-3f);
        if (c.damping == 0.0f) {
            EXPECT_LT(largestLag, 1e-3f) << "rigid follow";
        } else {
            EXPECT_GT(cameraRise, 0.1f) << "the camera still goes along";
        }
        StepSeconds(2.0f);
        EXPECT_NEAR(view.position().y - Position().y, offset, 0.01f) << "caught up";
    }
}

TEST_F(Locomotion, MovingJumpLandsInRunLand) {
    engine::Input::SetAxisRaw("Vertical", 1.0f);
    // Gets the character moving first; the stick stays held through the landing, which sets this
    // apart from the standing jump that ends in "Land".
    Step(30);
    Press("Jump");
    bool sawRunLand = false;
    for (int frame = 0; frame < 180 && !sawRunLand; ++frame) {
        Step();
        sawRunLand = animator->GetCurrentStateName(0) == "RunLand";
    }
    EXPECT_TRUE(sawRunLand);
}

TEST_F(Locomotion, WallAheadStopsTheAdvanceButTheCharacterStillTurns) {
    // The wall's face is at x = -11.75; the probe reaches 0.6 ahead. The camera looks along -X.
    game::CameraManager::Instance()->CameraRotateTo(-90.0f);
    // From -11.3 the wall is 0.45 away, inside the probe's 0.6, and the heading of -90 faces it.
    Place({-11.3f, 0, 0}, -90.0f);
    const float before = Position().x;
    engine::Input::SetAxisRaw("Horizontal", 0.0f);
    const float walked = Travel(1.0f, 1.0f);
    EXPECT_FALSE(character->canMoveForward());
    EXPECT_LT(walked, 0.05f);
    EXPECT_NEAR(Position().x, before, 0.05f);
    // The stick was held forward the whole time, so a zero here comes from the blocked way and not
    // from missing input.
    EXPECT_EQ(animator->GetFloat("Walk"), 0.0f);

    const engine::Quat facing = player->transform().rotation();
    engine::Input::SetAxisRaw("Horizontal", 1.0f);
    Step(10);
    engine::Input::SetAxisRaw("Horizontal", 0.0f);
    // Measured as an angle between rotations, so the direction of the turn does not matter; a
    // blocked way must not block turning too.
    EXPECT_GT(engine::Angle(facing, player->transform().rotation()), 20.0f);
}

TEST_F(Locomotion, BackwardStickTurnsAtTheStationaryRate) {
    // The camera looks along +Z behind the player, who also faces +Z.
    const float headingBefore = player->transform().eulerAngles().y;
    engine::Input::SetAxisRaw("Vertical", -1.0f);
    Step();
    // DeltaAngle takes the short way round, so a heading that passes from 359 to 8 degrees counts
    // as 9 and not 351. The expected turn is 3.14159 * 180 / 60, about 9.4 degrees.
    const float turned =
        std::abs(engine::DeltaAngle(headingBefore, player->transform().eulerAngles().y));
    // pi radians of turn at 180 degrees per second per radian, for one frame.
    EXPECT_NEAR(turned, 3.14159f * 180.0f / 60.0f, 0.5f);
    EXPECT_LE(character->forwardAmount(), 0.0f);
    EXPECT_EQ(animator->GetFloat("Walk"), 0.0f);
}

TEST_F(Locomotion, InteractingIgnoresTheMoveButHonoursAJump) {
    animator->SetBool("Interacting", true);
    const float walked = Travel(1.0f, 1.0f);
    EXPECT_LT(walked, 0.05f);
    const float ground = Position().y;
    // Set again so that the jump is tested with the flag on, whether or not it lasted through the
    // walk.
    animator->SetBool("Interacting", true);
    Press("Jump");
    Step(10);
    EXPECT_GT(Position().y, ground + 0.3f);
}

TEST_F(Locomotion, ZeroTimeStepMovesNothing) {
    engine::Input::SetAxisRaw("Vertical", 1.0f);
    // The character has to be moving already, or standing still under a zero step would prove
    // nothing.
    Step(20);
    const Vec3 before = Position();
    const engine::Quat facing = player->transform().rotation();
    for (int i = 0; i < 10; ++i) {
        world().Tick(0.0f);
    }
    // Exact equality on purpose: the slightest drift fails, and so does a NaN from a division by
    // the zero step, as it compares unequal to everything.
    EXPECT_EQ(Position(), before);
    EXPECT_EQ(player->transform().rotation(), facing);
}

// ---- The ground probe on its own ----

class GroundProbe : public WorldTest {};

TEST_F(GroundProbe, FourProbesWithOneMissApproachTheAverageHeight) {
    // Ground at height 0 under three of the four probe points.
    auto box = [this](Vec3 position, Vec3 size) {
        engine::GameObject& object = world().CreateObject("Ground");
        object.transform().SetPosition(position);
        object.AddComponent<engine::BoxCollider>().size = size;
    };
    // This box spans x from -2 to 0 and z from -2 to 2, the next x from 0 to 2 and z from -2 to 0,
    // both with their top at 0. The probe at (1, 1) is the one without ground.
    box({-1, -0.5f, 0}, {2, 1, 4});
    box({1, -0.5f, -1}, {2, 1, 2});
    game::Grounder grounder;
    grounder.GroundCheckOffset = {{-1, 0, 1}, {-1, 0, -1}, {1, 0, -1}, {1, 0, 1}};
    engine::GameObject& character = world().CreateObject("Character");
    character.transform().SetPosition({0, 0.1f, 0});
    // The character has no body, so this frame does not let it fall from 0.1.
    Step();

    const float dt = 1.0f / 60.0f;
    ASSERT_TRUE(grounder.Grounded(character.transform(), 0.2f, 0.2f, engine::LayerMask::All()));
    // Target (0.1 + 0 + 0 + 0 + 0.1) / 5 = 0.04, approached at PositionSpeed, not snapped.
    const float expected = 0.1f + (0.04f - 0.1f) * (1.0f - std::exp(-15.0f * dt));
    EXPECT_NEAR(character.transform().position().y, expected, 1e-4f);
    EXPECT_GT(character.transform().position().y, 0.04f);

    // The single probe now lies beyond both boxes; with no hit at all the answer is false.
    grounder.GroundCheckOffset = {{5, 0, 5}};
    EXPECT_FALSE(grounder.Grounded(character.transform(), 0.2f, 0.2f, engine::LayerMask::All()));
}

TEST_F(GroundProbe, CharacterWithoutAGrounderSaysSoAndDoesNotMove) {
    engine::GameObject& object = world().CreateObject("Lost");
    object.AddComponent<engine::Animator>();
    // There is no floor in this world, so gravity is turned off to keep the body from falling
    // away.
    object.AddComponent<engine::Rigidbody>().useGravity = false;
    auto& character = object.AddComponent<game::CharacterController>();
    Step();
    EXPECT_TRUE(
        log->Contains("There is No Grounder Assign To this Object", engine::LogLevel::Error));
    for (int frame = 0; frame < 30; ++frame) {
        character.Move({0, 0, 1}, true);
        Step();
    }
    // Height is masked out; the check is about the move along the ground, which must be exactly
    // zero after 30 frames of asking for one.
    EXPECT_EQ(object.transform().position() * Vec3(1, 0, 1), Vec3(0.0f));
    EXPECT_EQ(object.GetComponent<engine::Animator>()->GetFloat("Walk"), 0.0f);
    EXPECT_FALSE(character.isGrounded());
}

}  // namespace
