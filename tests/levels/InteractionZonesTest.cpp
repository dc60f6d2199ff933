/*
 * Walks the player of the "Game Play" scene into a bench, a shop counter and a gate of the "Test
 * Environment" scene, then measures what a press of the action button does to the animator, the IK
 * hands and the props. SetUp caches the player's transform, animator and IK component, and the
 * tests read them again after each stretch of time. Each test runs as one continuous sequence:
 * walk until the button shows, press, then step to chosen moments during and after the action. The
 * checks are tied to those moments, so changing one wait shifts all the later samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/ik/FullBodyBipedIK.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/ZoneBot.h"
#include "game/core/UIManager.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::HumanBodyBones;
using engine::Vec3;
using testing_support::ShippedLevelTest;

// The interaction zones of the shipped test environment, played from the files as the game plays
// them: the player is walked into each zone with the stick, the bot presses the action button it
// shows, and the humanoid has to be in the zone's action with its hands on the prop.
class InteractionZones : public ShippedLevelTest {
protected:
    // A failed assertion here keeps the test body from running, so the tests can use the
    // environment without checking it again.
    void SetUp() override {
        OpenTestEnvironment(10);
        ASSERT_NE(Environment(), nullptr);
        player = &Find("Player")->transform();
        animator = Find("Player")->GetComponent<engine::Animator>();
        ik = Find("Player")->GetComponent<engine::FullBodyBipedIK>();
    }
    engine::GameObject* Find(const std::string& path) {
        return world().Scenes().GetSceneByName("Game Play")->FindPath(path);
    }
    engine::Scene* Environment() { return world().Scenes().GetSceneByName("Test Environment"); }
    // The path is looked up on each call, so a position read through it is the prop's current one,
    // even after it has been moved.
    engine::Transform& Prop(const std::string& path) {
        engine::GameObject* object = Environment()->FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        return object->transform();
    }
    // Reads the button's own active flag, not that of its parents.
    bool ButtonShown() {
        return game::UIManager::Instance()->ActionButton->gameObject().activeSelf();
    }

    // Steers towards the zone's centre until the action button shows.
    bool WalkUntilTheButtonShows(const std::string& zonePath, Vec3 via) {
        // Gives up after 1800 steps. The walk goes by way of a point on the ground: once the
        // player is within 0.5 of it, reachedVia stays true and the zone remains the goal, even
        // though the player then moves away from that point. With via at (3.5, 0, 6.5), a player
        // at x 3.2, z 6.2 is about 0.42 away, which is enough; height is ignored.
        const Vec3 zone = Prop(zonePath).position();
        bool reachedVia = false;
        for (int frame = 0; frame < 60 * 30 && !ButtonShown(); ++frame) {
            const Vec3 p = player->position();
            reachedVia = reachedVia || std::hypot(p.x - via.x, p.z - via.z) < 0.5f;
            game::ZoneBot::SteerTowards(p, reachedVia ? zone : via);
            Step();
        }
        // Released on success and on timeout alike, so the steering does not carry on into the
        // steps after the walk.
        game::ZoneBot::Release();
        return ButtonShown();
    }
    static float Distance(Vec3 a, Vec3 b) { return engine::Length(a - b); }
    Vec3 Hand(HumanBodyBones hand) { return animator->GetBoneTransform(hand)->position(); }

    engine::Transform* player = nullptr;
    engine::Animator* animator = nullptr;
    engine::FullBodyBipedIK* ik = nullptr;
};

// How close a solved hand comes to its target.
constexpr float kHandTolerance = 0.05f;

TEST_F(InteractionZones, SittingOnTheBenchPutsBothHandsOnItAndASecondPressStandsUp) {
    ASSERT_TRUE(WalkUntilTheButtonShows("Bench Seat/Sit Zone", {3.5f, 0, 6.5f}));
    ASSERT_TRUE(game::ZoneBot::PressActionButton());
    // No step lies between the press and this check, so the press itself has to hide the button.
    EXPECT_FALSE(ButtonShown()) << "one press";
    // Sitting lasts until the second press, unlike the parcel and the gate, whose actions end by
    // themselves; Action is therefore still true after this wait.
    StepSeconds(2.1f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Sit");
    EXPECT_TRUE(animator->GetBool("Action"));
    EXPECT_LT(Distance(player->position(), Prop("Bench Seat/Seat").position()), 0.03f)
        << "glided onto the seat";
    const Vec3 left = Prop("Bench Seat/Seat Hands/Left Hand").position();
    const Vec3 right = Prop("Bench Seat/Seat Hands/Right Hand").position();
    // Full weight on both effectors means the distances below measure how well the solver reaches
    // the targets, not a blend with the animation.
    EXPECT_EQ(ik->leftHandEffector.positionWeight, 1.0f);
    EXPECT_EQ(ik->rightHandEffector.positionWeight, 1.0f);
    EXPECT_LT(Distance(Hand(HumanBodyBones::LeftHand), left), kHandTolerance);
    EXPECT_LT(Distance(Hand(HumanBodyBones::RightHand), right), kHandTolerance);

    ASSERT_TRUE(ButtonShown()) << "the button offers to stand up";
    ASSERT_TRUE(game::ZoneBot::PressActionButton());
    StepSeconds(0.5f);
    EXPECT_FALSE(animator->GetBool("Action"));
    EXPECT_NE(animator->GetCurrentStateName(0), "Sit");
    // Back at zero, the effector no longer pulls the hand towards the bench.
    EXPECT_EQ(ik->leftHandEffector.positionWeight, 0.0f);
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << log->Texts().front();
}

TEST_F(InteractionZones, PickingUpTheParcelCarriesItInBothHands) {
    ASSERT_TRUE(WalkUntilTheButtonShows("Shop Counter/Counter Zone", {-8.6f, 0, 9.5f}));
    // Copied before the press, as the baseline for both the "not lifted" and the "lifted" check.
    const Vec3 onCounter = Prop("Shop Counter/Parcel").position();
    // Here the bot's own step has to notice the button and press it, where the other tests call
    // PressActionButton directly.
    game::ZoneBot bot(world());
    bot.Step(1.0f / 60.0f);
    EXPECT_FALSE(ButtonShown()) << "the bot pressed it";
    // Three samples of one action: at 0.3 s the player is in place and the parcel untouched, at
    // 1.3 s it is in the hands, at 2.3 s the action is over.
    StepSeconds(0.3f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "PickUp");
    EXPECT_LT(Distance(player->position(), Prop("Shop Counter/Counter Spot").position()), 1e-3f)
        << "snapped onto the spot";
    EXPECT_EQ(Prop("Shop Counter/Parcel").position(), onCounter) << "not lifted before the event";
    StepSeconds(1.0f);
    EXPECT_GT(Distance(Prop("Shop Counter/Parcel").position(), onCounter), 0.2f) << "lifted";
    // The grips are children of the parcel and move with it, so a hand near its grip means that
    // parcel and hands are together.
    EXPECT_LT(
        Distance(Hand(HumanBodyBones::LeftHand), Prop("Shop Counter/Parcel/Left Grip").position()),
        kHandTolerance);
    EXPECT_LT(Distance(Hand(HumanBodyBones::RightHand),
                       Prop("Shop Counter/Parcel/Right Grip").position()),
              kHandTolerance);
    StepSeconds(1.0f);
    EXPECT_FALSE(animator->GetBool("Action")) << "the action ends on its own";
    EXPECT_FALSE(Environment()->FindPath("Shop Counter/Counter Zone")->activeSelf())
        << "the parcel is picked up once";

    // Carried away: the parcel stays in the hands as the player walks.
    for (int frame = 0; frame < 60; ++frame) {
        game::ZoneBot::SteerTowards(player->position(), {-8.0f, 0, 6.0f});
        Step();
    }
    game::ZoneBot::Release();
    // Shows that the player really left the counter; otherwise the grip check below would also
    // pass for someone standing still.
    EXPECT_GT(Distance(player->position(), Prop("Shop Counter/Counter Spot").position()), 0.5f);
    EXPECT_LT(Distance(Hand(HumanBodyBones::RightHand),
                       Prop("Shop Counter/Parcel/Right Grip").position()),
              kHandTolerance);
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << log->Texts().front();
}

TEST_F(InteractionZones, OpeningTheGatePutsAHandOnItsHandleAndSwingsItOpen) {
    ASSERT_TRUE(WalkUntilTheButtonShows("Yard Gate/Gate Zone", {19.5f, 0, 7.0f}));
    ASSERT_TRUE(game::ZoneBot::PressActionButton());
    // Sampled while the gate is still closed: the handle belongs to the "Closed" object, which is
    // inactive by the next sample.
    StepSeconds(0.6f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "OpenGate");
    EXPECT_EQ(ik->rightHandEffector.positionWeight, 1.0f);
    EXPECT_LT(Distance(Hand(HumanBodyBones::RightHand), Prop("Yard Gate/Closed/Handle").position()),
              kHandTolerance);
    EXPECT_TRUE(Environment()->FindPath("Yard Gate/Closed")->activeSelf());

    // At 1.2 s in all, the gate has opened by exchanging two objects: "Closed" is switched off and
    // "Open" is on.
    StepSeconds(0.6f);
    EXPECT_FALSE(Environment()->FindPath("Yard Gate/Closed")->activeSelf());
    EXPECT_TRUE(Environment()->FindPath("Yard Gate/Open")->activeSelf());
    EXPECT_FALSE(animator->GetBool("Action"));
    EXPECT_EQ(ik->rightHandEffector.positionWeight, 0.0f);
    EXPECT_FALSE(ButtonShown());
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << log->Texts().front();
}

}  // namespace
