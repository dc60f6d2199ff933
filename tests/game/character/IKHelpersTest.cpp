/*
 * Builds small scenes by hand, sets the public fields of the character helpers and reads back what
 * they wrote to IK effectors, hand posers and animators. The StateIK and look-at fixtures hold raw
 * pointers into the fixture's world, so the pointers last no longer than that world. Hand IK goals
 * are read by a probe inside the animator's IK pass, and the bool behaviours are run both by
 * calling their hooks directly and through a controller file. The pose and rag doll tests judge
 * random choices, so they create many characters and check the spread of the results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/cameras/Camera.h"
#include "engine/ik/FullBodyBipedIK.h"
#include "engine/ik/HandPoser.h"
#include "engine/ik/LookAtIK.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/Left_IK.h"
#include "game/character/LookAtIKHandler.h"
#include "game/character/RagDoll.h"
#include "game/character/Right_Ik.h"
#include "game/character/StateIK.h"
#include "game/character/m_AnimatorExitBool.h"
#include "game/character/m_AnimatorSetBool.h"
#include "game/character/poses.h"
#include "game/core/GameManager.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::AvatarIKGoal;
using engine::Quat;
using engine::Vec3;
using testing_support::Near;
using testing_support::WorldTest;

// ---- StateIK ----

/// A body with full-body IK and hand posers, and a StateIK on a prop whose targets it points at.
class StateIKTest : public WorldTest {
protected:
    // The posers start disabled so that a test can see StateIK switch them on. The prop is moved
    // and turned away from the defaults before any StateIK exists, which gives Reset something
    // recognisable to restore.
    StateIKTest() {
        engine::GameObject& character = world().CreateObject("Character");
        body = &character.AddComponent<engine::FullBodyBipedIK>();
        leftPoser = &world().CreateObject("LeftHand").AddComponent<engine::HandPoser>();
        rightPoser = &world().CreateObject("RightHand").AddComponent<engine::HandPoser>();
        leftPoser->SetEnabled(false);
        rightPoser->SetEnabled(false);
        leftTarget = &world().CreateObject("Left Target").transform();
        rightTarget = &world().CreateObject("Right Target").transform();
        leftGrip = &world().CreateObject("Left Grip").transform();
        rightGrip = &world().CreateObject("Right Grip").transform();
        prop = &world().CreateObject("Prop");
        prop->transform().SetPositionAndRotation({1, 2, 3}, engine::AngleAxis(30.0f, engine::kUp));
    }
    game::StateIK& AddStateIK() {
        game::StateIK& ik = prop->AddComponent<game::StateIK>();
        ik.Body = body;
        return ik;
    }

    engine::FullBodyBipedIK* body = nullptr;
    engine::HandPoser* leftPoser = nullptr;
    engine::HandPoser* rightPoser = nullptr;
    engine::Transform* leftTarget = nullptr;
    engine::Transform* rightTarget = nullptr;
    engine::Transform* leftGrip = nullptr;
    engine::Transform* rightGrip = nullptr;
    engine::GameObject* prop = nullptr;
};

TEST_F(StateIKTest, WithOnlyALeftTargetDrivesTheLeftPositionWeightAlone) {
    game::StateIK& ik = AddStateIK();
    ik.LeftHand = leftTarget;
    // These starting weights are neither 0 nor 1, the values SetIk writes, so a stray write shows
    // up: the right hand has no target and must keep 0.6 and 0.7.
    body->leftHandEffector.rotationWeight = 0.3f;
    body->rightHandEffector.positionWeight = 0.6f;
    body->rightHandEffector.rotationWeight = 0.7f;

    ik.SetIk(true);
    EXPECT_EQ(body->leftHandEffector.target.Get(), leftTarget);
    EXPECT_EQ(body->leftHandEffector.positionWeight, 1.0f);
    EXPECT_EQ(body->leftHandEffector.rotationWeight, 0.3f) << "EffectRotation is off";
    EXPECT_EQ(body->rightHandEffector.target.Get(), nullptr);
    EXPECT_EQ(body->rightHandEffector.positionWeight, 0.6f);
    EXPECT_EQ(body->rightHandEffector.rotationWeight, 0.7f);

    ik.SetIk(false);
    EXPECT_EQ(body->leftHandEffector.positionWeight, 0.0f);
    EXPECT_EQ(body->leftHandEffector.target.Get(), leftTarget) << "the target stays";
    EXPECT_EQ(body->rightHandEffector.positionWeight, 0.6f);
}

TEST_F(StateIKTest, FlagsPickTheWeightsOfBothHands) {
    struct Case {
        bool position;
        bool rotation;
    };
    // Both cases share one body, so the weights go back to 0.5 each time round. With {false, true}
    // the position weight must stay at 0.5 while rotation goes to 1.
    for (const Case& c : {Case{true, true}, Case{false, true}}) {
        game::StateIK& ik = world().CreateObject("Prop").AddComponent<game::StateIK>();
        ik.Body = body;
        ik.LeftHand = leftTarget;
        ik.RightHand = rightTarget;
        ik.EffectPostion = c.position;
        ik.EffectRotation = c.rotation;
        for (engine::IKEffector* e : {&body->leftHandEffector, &body->rightHandEffector}) {
            e->positionWeight = 0.5f;
            e->rotationWeight = 0.5f;
        }
        ik.SetIk(true);
        EXPECT_EQ(body->rightHandEffector.target.Get(), rightTarget);
        for (engine::IKEffector* e : {&body->leftHandEffector, &body->rightHandEffector}) {
            EXPECT_EQ(e->positionWeight, c.position ? 1.0f : 0.5f);
            EXPECT_EQ(e->rotationWeight, c.rotation ? 1.0f : 0.5f);
        }
    }
}

TEST_F(StateIKTest, PosersTakeTheirPoseSourcesWhileOn) {
    game::StateIK& ik = AddStateIK();
    ik.LeftHandPoser = leftPoser;
    ik.RightHandPoser = rightPoser;
    ik.LeftHandPoseTransForm = leftGrip;
    ik.RightHandPoseTransfrom = rightGrip;
    ik.SetIk(true);
    EXPECT_TRUE(leftPoser->enabled());
    EXPECT_TRUE(rightPoser->enabled());
    EXPECT_EQ(leftPoser->poseRoot.Get(), leftGrip);
    EXPECT_EQ(rightPoser->poseRoot.Get(), rightGrip);
    ik.SetIk(false);
    EXPECT_FALSE(leftPoser->enabled());
    EXPECT_FALSE(rightPoser->enabled());
    EXPECT_EQ(leftPoser->poseRoot.Get(), nullptr);
    EXPECT_EQ(rightPoser->poseRoot.Get(), nullptr);
}

TEST_F(StateIKTest, ResetSwitchesOffAndPutsThePropBackWhereItWasMade) {
    game::StateIK& ik = AddStateIK();
    ik.LeftHand = leftTarget;
    ik.SetIk(true);
    prop->transform().SetPositionAndRotation({5, 0, -2}, engine::AngleAxis(-90.0f, engine::kRight));
    // No frame has been stepped since the component was added, so the placement to return to must
    // be recorded without waiting for an update.
    ik.Reset();
    EXPECT_EQ(body->leftHandEffector.positionWeight, 0.0f);
    EXPECT_TRUE(Near(prop->transform().position(), {1, 2, 3}));
    // Compares where the rotations send the forward axis, because a quaternion and its negation
    // are the same rotation with different components.
    EXPECT_TRUE(Near(prop->transform().rotation() * engine::kForward,
                     engine::AngleAxis(30.0f, engine::kUp) * engine::kForward));
}

TEST_F(StateIKTest, WithManualOffFollowsTheEnabledState) {
    // The prop is inactive while the fields are filled in, so the component first becomes enabled
    // with Manual already off and LeftHand set. Activating the prop then acts like SetIk(true),
    // and disabling the component like SetIk(false).
    prop->SetActive(false);
    game::StateIK& ik = AddStateIK();
    ik.Manual = false;
    ik.LeftHand = leftTarget;
    prop->SetActive(true);
    EXPECT_EQ(body->leftHandEffector.positionWeight, 1.0f);
    ik.SetEnabled(false);
    EXPECT_EQ(body->leftHandEffector.positionWeight, 0.0f);
}

TEST_F(StateIKTest, ThePlayersIKTakesTheBodyFromThePlayersHierarchy) {
    engine::GameObject& player = world().CreateObject("Player");
    auto& animator = player.AddComponent<engine::Animator>();
    engine::GameObject& model = world().CreateObject("Model");
    model.transform().SetParent(&player.transform(), false);
    auto& playerBody = model.AddComponent<engine::FullBodyBipedIK>();
    world().CreateObject("GameManager").AddComponent<game::GameManager>().Player = &animator;

    // Added directly, since AddStateIK would assign Body. It has to be found through GameManager's
    // Player instead, and it sits on a child, so a search of the player's own object would miss
    // it.
    game::StateIK& ik = prop->AddComponent<game::StateIK>();
    ik.IsPlayer = true;
    ik.RightHand = rightTarget;
    ik.SetIk(true);
    EXPECT_EQ(ik.Body.Get(), &playerBody);
    EXPECT_EQ(playerBody.rightHandEffector.positionWeight, 1.0f);
}

// ---- LookAtIKHandler ----

/// A player standing at the origin facing +Z, with look-at IK and its handler, filmed by a
/// camera; the body has no gravity, so it moves only as the test sets its velocity.
class LookAtIKHandlerTest : public WorldTest {
protected:
    LookAtIKHandlerTest() {
        engine::GameObject& managerObject = world().CreateObject("GameManager");
        auto& manager = managerObject.AddComponent<game::GameManager>();
        engine::GameObject& player = world().CreateObject("Player");
        engine::BuildHumanoidRig(player);
        manager.Player = &player.AddComponent<engine::Animator>();
        body = &player.AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        lookAt = &player.AddComponent<engine::LookAtIK>();
        handler = &player.AddComponent<game::LookAtIKHandler>();
        view = &world().CreateObject("Main Camera").transform();
        handler->camera = &view->gameObject().AddComponent<engine::Camera>();
    }
    /// Puts the camera `degrees` round from the player's facing, at its height.
    void CameraAt(float degrees) {
        // At 0 degrees the camera is 4 units in front of the player, at 90 it is at +4 on X, at
        // 180 it is 4 units behind. It does not follow, so call this again once the player has
        // moved.
        const Vec3 player = body->transform().position();
        view->SetPosition(player + engine::AngleAxis(degrees, engine::kUp) * Vec3(0, 0, 4));
    }

    engine::Rigidbody* body = nullptr;
    engine::LookAtIK* lookAt = nullptr;
    game::LookAtIKHandler* handler = nullptr;
    engine::Transform* view = nullptr;
};

TEST_F(LookAtIKHandlerTest, StandingPlayerLooksOnceTheCameraIsHalfTheViewAngleAway) {
    struct Case {
        float degrees;
        bool look;
    };
    // The limit lies between 74 and 76 degrees, and -100 shows that the side does not matter. The
    // weight carries over between cases, so going from 76 to 74 also tests a full fade from 1 to
    // 0.
    for (const Case& c :
         {Case{180, true}, Case{-100, true}, Case{76, true}, Case{74, false}, Case{0, false}}) {
        CameraAt(c.degrees);
        StepSeconds(0.25f);
        EXPECT_EQ(handler->isLooking(), c.look) << c.degrees << " degrees";
        // Crossing from 0 to 1 at 2 per second takes 0.5 s in total. The extra frame absorbs
        // rounding, so the weight can be compared exactly.
        StepSeconds(0.25f);
        Step();
        EXPECT_EQ(handler->weight(), c.look ? 1.0f : 0.0f) << c.degrees << " degrees";
        EXPECT_EQ(lookAt->weight, handler->weight());
    }
}

TEST_F(LookAtIKHandlerTest, WeightFadesAtTwoPerSecond) {
    CameraAt(180);
    StepSeconds(0.25f);
    // 0.25 s at 2 per second gives 0.5. A frame of 1/60 s changes the weight by 0.033, so the
    // tolerance covers one frame more or less.
    EXPECT_NEAR(handler->weight(), 0.5f, 0.04f);
    StepSeconds(0.3f);
    // Unclamped, 0.55 s would give 1.1; the exact 1 shows that the weight stops at the end of its
    // range.
    EXPECT_EQ(handler->weight(), 1.0f);
    CameraAt(0);
    StepSeconds(0.25f);
    EXPECT_NEAR(handler->weight(), 0.5f, 0.04f);
}

TEST_F(LookAtIKHandlerTest, AWalkingPlayerStopsLookingWhateverTheCameraAngle) {
    for (float degrees : {180.0f, 120.0f, 80.0f}) {
        body->SetVelocity(Vec3(0.0f));
        CameraAt(degrees);
        // Longer than the 0.5 s fade, so the walk begins from full weight. The camera then stays
        // put while the player goes about 0.78 units along +Z, which widens its angle (80 degrees
        // becomes about 91), so the look can end only because of the walking.
        StepSeconds(0.6f);
        ASSERT_EQ(handler->weight(), 1.0f) << degrees << " degrees, standing";
        body->SetVelocity({0, 0, 1.5f});
        StepSeconds(0.5f);
        Step();
        EXPECT_FALSE(handler->isLooking()) << degrees << " degrees";
        EXPECT_EQ(handler->weight(), 0.0f) << degrees << " degrees";
        EXPECT_NEAR(engine::Length(body->velocity()), 1.5f, 1e-3f);
    }
}

// ---- Left_IK and Right_Ik ----

/// Records, in the animator's IK pass after the hand components, the goals they set.
class GoalProbe final : public engine::Behaviour {
public:
    struct Goal {
        // Weights run from 0 to 1, so -1 marks a goal that was never recorded and cannot pass for
        // a weight of 0.
        float positionWeight = -1;
        float rotationWeight = -1;
        Vec3 position{0.0f};
        Quat rotation = engine::kQuatIdentity;
    };
    void OnAnimatorIK(int /*layer*/) override {
        auto& animator = *GetComponent<engine::Animator>();
        for (AvatarIKGoal goal : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
            Goal& g = goal == AvatarIKGoal::LeftHand ? left : right;
            // The braces fill Goal in the order its fields are declared; swapping the two weights
            // there would mix them up without a compile error.
            g = {animator.GetIKPositionWeight(goal), animator.GetIKRotationWeight(goal),
                 animator.GetIKPosition(goal), animator.GetIKRotation(goal)};
        }
        ++passes;
    }
    Goal left;
    Goal right;
    int passes = 0;
};

using HandIKTest = WorldTest;

TEST_F(HandIKTest, PinsItsHandToTheObjectOnlyWhileActiveAndSet) {
    struct Case {
        bool left;  // Left_IK, else Right_Ik
        bool active;
        bool target;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, true}, Case{true, false, true},
                          Case{false, true, false}}) {
        engine::World& world = MakeWorld();
        engine::GameObject& character = world.CreateObject("Character");
        engine::BuildHumanoidRig(character);
        auto& animator = character.AddComponent<engine::Animator>();
        animator.controller = "Humanoid";
        // Left_IK and Right_Ik are sibling types, so the conditional has no common type unless one
        // side is cast to HandIK; the other side then converts by itself.
        game::HandIK& hand =
            c.left ? static_cast<game::HandIK&>(character.AddComponent<game::Left_IK>())
                   : character.AddComponent<game::Right_Ik>();
        // Must come after the hand component, because the probe reads the goals in the same pass
        // in which the hand sets them.
        auto& probe = character.AddComponent<GoalProbe>();
        engine::Transform& cup = world.CreateObject("Cup").transform();
        const Quat grip = engine::AngleAxis(40.0f, engine::kRight);
        cup.SetPositionAndRotation({0.3f, 1.1f, 0.4f}, grip);
        hand.setik(c.active);
        if (c.target) {
            hand.l_HandObj = &cup;
        }
        Step();
        ASSERT_EQ(probe.passes, 1);

        // Without the switch or without an object both weights must read 0. Position and rotation
        // then have no influence and are not compared.
        const bool pinned = c.active && c.target;
        const GoalProbe::Goal& own = c.left ? probe.left : probe.right;
        const GoalProbe::Goal& other = c.left ? probe.right : probe.left;
        EXPECT_EQ(own.positionWeight, pinned ? 1.0f : 0.0f);
        EXPECT_EQ(own.rotationWeight, pinned ? 1.0f : 0.0f);
        EXPECT_EQ(other.positionWeight, 0.0f);
        EXPECT_EQ(other.rotationWeight, 0.0f);
        if (pinned) {
            EXPECT_TRUE(Near(own.position, cup.position()));
            EXPECT_TRUE(Near(own.rotation * engine::kForward, grip * engine::kForward));
        }
    }
}

// ---- Animator bool behaviours ----

using AnimatorBoolBehaviours = WorldTest;
using Hook = void (engine::StateMachineBehaviour::*)(engine::Animator&,
                                                     const engine::AnimatorStateInfo&, int);
// A call through a pointer to a virtual base member still runs the derived override, so one table
// can drive the hooks of different behaviours.
constexpr Hook kEnter = &engine::StateMachineBehaviour::OnStateEnter;
constexpr Hook kUpdate = &engine::StateMachineBehaviour::OnStateUpdate;
constexpr Hook kExit = &engine::StateMachineBehaviour::OnStateExit;

TEST_F(AnimatorBoolBehaviours, SetTheirBoolOnTheHooksOfTheirState) {
    auto& animator = world().CreateObject("Character").AddComponent<engine::Animator>();
    const engine::AnimatorStateInfo state{"Jump", 0.0f, 1.0f, false};
    game::m_AnimatorSetBool byDefault;
    game::m_AnimatorSetBool jumping;
    jumping.BoolString = "Jumping";
    jumping.BoolEnterValue = true;
    jumping.BoolUpdate = true;
    game::m_AnimatorExitBool leaving;
    leaving.BoolString = "Interacting";

    struct Case {
        engine::StateMachineBehaviour* behaviour;
        const char* flag;
        Hook hook;
        bool before;
        bool after;
    };
    // Where a write is expected, before is the opposite of after, so a hook that did nothing would
    // fail. The two Interacting rows with true on both sides check the reverse: entering and
    // updating must leave that flag alone.
    for (const Case& c : {Case{&byDefault, "StickToGround", kEnter, true, false},
                          Case{&byDefault, "StickToGround", kUpdate, true, false},
                          Case{&byDefault, "StickToGround", kExit, true, false},
                          Case{&jumping, "Jumping", kEnter, false, true},
                          Case{&jumping, "Jumping", kUpdate, false, true},
                          Case{&jumping, "Jumping", kExit, true, false},
                          Case{&leaving, "Interacting", kEnter, true, true},
                          Case{&leaving, "Interacting", kUpdate, true, true},
                          Case{&leaving, "Interacting", kExit, true, false}}) {
        animator.SetBool(c.flag, c.before);
        (c.behaviour->*c.hook)(animator, state, 0);
        EXPECT_EQ(animator.GetBool(c.flag), c.after) << c.flag;
    }
}

TEST_F(AnimatorBoolBehaviours, WorkFromAControllerFile) {
    testing_support::TempFolder content;
    // Idle and Jump lead to each other on the same trigger, with duration 0 so that no blend
    // delays entering or leaving. The behaviours get the same settings as the jumping and leaving
    // objects of the test above.
    content.Write("animation/Flags.json", R"({
        "parameters": {"Jumping": {"type": "bool"}, "Interacting": {"type": "bool"},
                       "Go": {"type": "trigger"}},
        "clips": {"Still": {"length": 1, "loop": true}},
        "layers": [{"name": "Base", "defaultState": "Idle", "states": {
            "Idle": {"motion": "Still",
                     "transitions": [{"to": "Jump", "duration": 0, "conditions": [{"parameter": "Go", "mode": "if"}]}]},
            "Jump": {"motion": "Still",
                     "behaviours": [{"type": "m_AnimatorSetBool", "BoolString": "Jumping",
                                     "BoolEnterValue": true, "BoolUpdate": true},
                                    {"type": "m_AnimatorExitBool", "BoolString": "Interacting"}],
                     "transitions": [{"to": "Idle", "duration": 0, "conditions": [{"parameter": "Go", "mode": "if"}]}]}
        }}]
    })");
    MakeWorld(content.path());
    auto& animator = world().CreateObject("Character").AddComponent<engine::Animator>();
    animator.controller = "Flags";
    Step();
    animator.SetBool("Interacting", true);
    animator.SetTrigger("Go");
    // Two frames, so that Jump can be both entered and updated. Still being in Jump afterwards
    // shows that the first transition used up Go, which would otherwise lead straight back to
    // Idle.
    Step(2);
    EXPECT_EQ(animator.GetCurrentStateName(0), "Jump");
    EXPECT_TRUE(animator.GetBool("Jumping"));
    EXPECT_TRUE(animator.GetBool("Interacting"));
    animator.SetTrigger("Go");
    Step();
    EXPECT_EQ(animator.GetCurrentStateName(0), "Idle");
    EXPECT_FALSE(animator.GetBool("Jumping"));
    EXPECT_FALSE(animator.GetBool("Interacting"));
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

// ---- poses and RagDoll ----

using PosesTest = WorldTest;

TEST_F(PosesTest, KeepsADesignersPoseAndDrawsOneFromOneToElevenOtherwise) {
    struct Case {
        int pose;
        std::set<int> drawn;
    };
    const std::set<int> anyPose{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // 1 and 12 are the ends of the range that is kept, while 13, 0 and -4 are replaced by a draw.
    // 12 is not among the drawn values, so it appears only when set by hand.
    for (const Case& c :
         {Case{12, {12}}, Case{1, {1}}, Case{13, anyPose}, Case{0, anyPose}, Case{-4, anyPose}}) {
        // Filled anew for each case, because characters of earlier cases stay in the world. If the
        // draws are even, 300 of them miss one of the eleven values with a chance of about 11 *
        // (10/11)^300, or 4e-12, so the full set can be demanded.
        std::vector<engine::Animator*> animators;
        for (int i = 0; i < 300; ++i) {
            engine::GameObject& character = world().CreateObject("Character");
            animators.push_back(&character.AddComponent<engine::Animator>());
            // The value arrives after the component is added, so the choice between keeping and
            // drawing has to wait for the first frame.
            character.AddComponent<game::poses>().pose = c.pose;
        }
        Step();
        std::set<int> drawn;
        for (engine::Animator* animator : animators) {
            drawn.insert(animator->GetInteger("pose"));
        }
        EXPECT_EQ(drawn, c.drawn) << "pose " << c.pose;
    }
}

using RagDollTest = WorldTest;

TEST_F(RagDollTest, TurnsTheAnimatorOffForGoodAfterOneToFourSeconds) {
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 40; ++i) {
        engine::GameObject& character = world().CreateObject("Character");
        animators.push_back(&character.AddComponent<engine::Animator>());
        character.AddComponent<game::RagDoll>();
    }
    const float dt = 0.05f;
    // -1 means not yet off. An animator that never switches off keeps it and fails the check
    // against 1 below.
    std::vector<float> offAt(animators.size(), -1.0f);
    // 100 frames of 0.05 s make 5 s, past the longest delay. Times are seen in multiples of 0.05,
    // so a delay of 4 s may show up at 4.05, which the upper bound below allows for.
    for (int frame = 1; frame <= 100; ++frame) {
        Step(1, dt);
        for (size_t i = 0; i < animators.size(); ++i) {
            if (offAt[i] < 0.0f && !animators[i]->enabled()) {
                offAt[i] = static_cast<float>(frame) * dt;
            }
        }
    }
    float first = 10.0f;
    float last = 0.0f;
    for (float t : offAt) {
        EXPECT_GT(t, 1.0f);
        EXPECT_LE(t, 4.0f + dt + 1e-4f);
        first = std::min(first, t);
        last = std::max(last, t);
    }
    // With delays spread evenly over 3 s, the chance that none of 40 falls in the first 0.6 s is
    // about 0.8^40, under one in a thousand; the same goes for the last 0.6 s.
    EXPECT_LT(first, 1.6f) << "the delays spread over the range";
    EXPECT_GT(last, 3.4f);

    animators[0]->SetEnabled(true);
    Step(1, dt);
    EXPECT_FALSE(animators[0]->enabled()) << "switched off again every frame";
}

}  // namespace
