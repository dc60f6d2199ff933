/*
 * Runs action triggers on a humanoid actor: placing it on a spot, starting and stopping its
 * animation, passing on event tables and switching hand IK, and then a prop that follows one of
 * its bones. SetAction does the immediate part and adds one entry to the game manager's per-frame
 * hub, which carries the placement on until its time is up. Tests therefore compare the hub's size
 * with its idle size to see whether an entry was left behind or doubled. The second fixture builds
 * on the first and adds the prop, its shelf and the follower.
 */
#include "game/guidance/ActionTrigger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/ik/FullBodyBipedIK.h"
#include "engine/scene/SceneManager.h"
#include "game/character/HumanoidBehavior.h"
#include "game/character/StateIK.h"
#include "game/guidance/AnimationEventTriggers.h"
#include "game/guidance/TransformPositionLerp.h"
#include "tests/support/GameplayScene.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::Vec3;
using testing_support::GameplayScene;
using testing_support::Near;
using testing_support::WorldTest;

// Frames of 1/8 s, so that placement times add up exactly.
constexpr float kFrame = 0.125f;

// The gameplay frame (its hub runs the placement) and a humanoid actor without physics, with an
// action trigger that names it and a spot to place it on.
class ActionTriggerTest : public WorldTest {
protected:
    ActionTriggerTest() {
        world().Scenes().RegisterScene("Game Play", [this](engine::Scene& scene) {
            gameplay.Build(scene, {0});
            // A kinematic body is not moved by gravity or forces, so the player stays put while
            // the tests work with the other actor.
            gameplay.body->isKinematic = true;
            actor = &scene.CreateObject("Actor");
            engine::BuildHumanoidRig(*actor);
            animator = &actor->AddComponent<engine::Animator>();
            animator->controller = "Humanoid";
            humanoid = &actor->AddComponent<game::HumanoidBehavior>();
            body = &actor->AddComponent<engine::FullBodyBipedIK>();
            spot = &scene.CreateObject("Spot").transform();
            // A quarter turn about the up axis takes forward from +z to +x, so a humanoid that has
            // taken over the spot's rotation can be told from one that has not turned.
            spot->SetPositionAndRotation({2, 0, 3}, engine::AngleAxis(90.0f, engine::kUp));
            trigger = &scene.CreateObject("Wave").AddComponent<game::ActionTrigger>();
            trigger->ActionToPerform = "Wave";
            trigger->Behavior = humanoid;
        });
        world().Scenes().LoadScene("Game Play");
        Step();
    }
    // The scene may have entries of its own in the hub, so the number means something only in
    // comparison with one taken before the action.
    size_t HubSize() const { return gameplay.gameManager->m_TickUpdate.size(); }
    game::AnimationEventTriggers& Table(const std::string& name) {
        return actor->scene().CreateObject(name).AddComponent<game::AnimationEventTriggers>();
    }
    engine::Vec3 At() const { return actor->transform().position(); }

    GameplayScene gameplay;
    engine::GameObject* actor = nullptr;
    engine::Animator* animator = nullptr;
    game::HumanoidBehavior* humanoid = nullptr;
    engine::FullBodyBipedIK* body = nullptr;
    engine::Transform* spot = nullptr;
    game::ActionTrigger* trigger = nullptr;
};

TEST_F(ActionTriggerTest, ASnapPinsTheHumanoidForHalfASecondAGlideRunsTwoWhateverIsLeft) {
    const size_t idle = HubSize();
    trigger->TeleportPosition = spot;

    // Snap: whatever moves the humanoid in between, it is back on the spot after each of the
    // frames until 0.5 s have passed, and free after them.
    trigger->SetAction();
    EXPECT_EQ(HubSize(), idle + 1);
    for (int frame = 1; frame <= 5; ++frame) {
        actor->transform().SetPosition({9, 0, 9});
        Step(1, kFrame);
        // Four frames of 0.125 s make 0.5 s. The fourth frame still puts the humanoid back and
        // also sets PositionSet; in the fifth nothing does, and it stays at {9, 0, 9}.
        const bool held = frame <= 4;
        EXPECT_EQ(Near(At(), spot->position(), 1e-5f), held) << "frame " << frame;
        EXPECT_EQ(trigger->PositionSet, frame >= 4) << "frame " << frame;
    }
    EXPECT_TRUE(Near(actor->transform().forward(), {1, 0, 0}, 1e-4f)) << "turned as the spot";
    EXPECT_EQ(HubSize(), idle) << "the per-frame entry goes with the placement";

    // Glide at LerpSpeed 2: a quarter of the way left per frame of 1/8 s, for 16 frames.
    actor->transform().SetPositionAndRotation({2, 0, -1}, engine::kQuatIdentity);
    trigger->Lerp = true;
    trigger->SetAction();
    Step(1, kFrame);
    EXPECT_NEAR(engine::Length(At() - spot->position()), 3.0f, 1e-4f);
    Step(15, kFrame);
    // Sixteen frames are 2 s, and 4 * 0.75^16 is about 0.04 m. A glide ends by time and not by
    // arrival, so this remainder stays; four more frames show that nothing pulls the humanoid any
    // further.
    const float left = 4.0f * std::pow(0.75f, 16.0f);
    EXPECT_NEAR(engine::Length(At() - spot->position()), left, 1e-4f);
    EXPECT_TRUE(trigger->PositionSet);
    Step(4, kFrame);
    EXPECT_NEAR(engine::Length(At() - spot->position()), left, 1e-4f) << "released short of it";
    EXPECT_EQ(HubSize(), idle);
}

TEST_F(ActionTriggerTest, ASecondSetActionRestartsThePlacementWithOneEntryInTheHub) {
    const size_t idle = HubSize();
    trigger->TeleportPosition = spot;
    trigger->SetAction();
    // Brings the timer to 0.375 s, one frame short of the end. Unless the second SetAction starts
    // again from 0, the very next frame would finish the placement.
    Step(3, kFrame);
    trigger->SetAction();
    EXPECT_EQ(HubSize(), idle + 1);
    EXPECT_FALSE(trigger->PositionSet);
    EXPECT_EQ(trigger->timer, 0.0f);
    // Again 0.375 s with a single entry. Two entries would add 0.25 s per frame and reach 0.5 s in
    // the second.
    Step(3, kFrame);
    EXPECT_FALSE(trigger->PositionSet) << "a doubled entry would have ended it after two frames";
    Step(1, kFrame);
    EXPECT_TRUE(trigger->PositionSet);
    EXPECT_EQ(HubSize(), idle);
}

TEST_F(ActionTriggerTest, PlacementEndsWhenTheSpotOrTheTriggerGoes) {
    const size_t idle = HubSize();
    trigger->TeleportPosition = spot;
    trigger->SetAction();
    Step(1, kFrame);
    // The entry stays in the hub when the spot goes; it finds the spot missing in the next frame,
    // leaves the humanoid where it is and removes itself.
    world().Destroy(spot->gameObject());
    actor->transform().SetPosition({9, 0, 9});
    Step(1, kFrame);
    EXPECT_EQ(At(), Vec3(9, 0, 9));
    EXPECT_EQ(HubSize(), idle);

    spot = &actor->scene().CreateObject("Spot 2").transform();
    trigger->TeleportPosition = spot;
    trigger->SetAction();
    // Here the entry has to go with the trigger at once, before another frame could call into a
    // destroyed component. The two steps at the end run the hub after that.
    world().Destroy(trigger->gameObject());
    EXPECT_EQ(HubSize(), idle);
    Step(2, kFrame);
}

TEST_F(ActionTriggerTest, AnActionWithoutATableKeepsTheHumanoidsTable) {
    game::AnimationEventTriggers& waveTable = Table("Wave Events");
    trigger->AnimationEvents = &waveTable;
    trigger->SetAction();
    EXPECT_EQ(humanoid->AnimationTriggers.Get(), &waveTable);

    auto& nod = actor->scene().CreateObject("Nod").AddComponent<game::ActionTrigger>();
    // This trigger has no event table. SetAction still makes it the humanoid's current trigger,
    // but the table from the earlier action stays, because a missing table does not overwrite one
    // that is set.
    nod.ActionToPerform = "None";
    nod.Behavior = humanoid;
    nod.SetAction();
    EXPECT_EQ(humanoid->AnimationTriggers.Get(), &waveTable);
    EXPECT_EQ(humanoid->CurrentTrigger.Get(), &nod);
    StepSeconds(0.15f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "None") << "\"None\" is an action like any";
    nod.StopAction();
    EXPECT_EQ(humanoid->AnimationTriggers.Get(), &waveTable) << "stopping clears nothing";

    game::AnimationEventTriggers& bowTable = Table("Bow Events");
    nod.AnimationEvents = &bowTable;
    nod.SetAction();
    EXPECT_EQ(humanoid->AnimationTriggers.Get(), &bowTable);
}

TEST_F(ActionTriggerTest, StartAndStopSwitchHandIKAndRaiseTheirListsLast) {
    engine::GameObject& prop = actor->scene().CreateObject("Prop");
    game::StateIK& ik = prop.AddComponent<game::StateIK>();
    ik.Body = body;
    ik.LeftHand = &actor->scene().CreateObject("Grip").transform();
    trigger->Ik = &ik;
    std::vector<std::string> seen;
    // Notes the animator's flag and the hand's weight at the moment a list is raised. If a list
    // were raised before the switch it belongs to, the old values would show up in the text. The
    // cast cuts off fractions, so "weight 1" means that the full weight was reached.
    auto note = [&](const char* what) {
        seen.push_back(std::string(what) + (animator->GetBool("Action") ? " acting" : " idle") +
                       " weight " +
                       std::to_string(static_cast<int>(body->leftHandEffector.positionWeight)));
    };
    trigger->OnActionStart.AddPersistent([&] { note("start"); });
    trigger->OnActionStop.AddPersistent([&] { note("stop"); });

    trigger->SetAction();
    StepSeconds(0.2f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Wave");
    trigger->StopAction();
    StepSeconds(0.2f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "None");
    EXPECT_EQ(seen, (std::vector<std::string>{"start acting weight 1", "stop idle weight 0"}));
    // Stopping takes the weight to 0 and leaves the target assigned, so it is the weight that ends
    // the pull on the hand.
    EXPECT_EQ(body->leftHandEffector.target.Get(), ik.LeftHand.Get()) << "the target stays";
}

TEST_F(ActionTriggerTest, ThePlayersActionFindsThePlayersHumanoid) {
    auto& playerHumanoid = gameplay.player->AddComponent<game::HumanoidBehavior>();
    // The player needs the same animator controller as the actor, and the step lets the newly
    // added component run a frame before it is used.
    gameplay.player->GetComponent<engine::Animator>()->controller = "Humanoid";
    Step();
    // With no humanoid named, IsPlayer makes SetAction look up the player's own and store it in
    // Behavior. The actor's humanoid is in the same scene and must remain untouched.
    trigger->Behavior = nullptr;
    trigger->IsPlayer = true;
    trigger->SetAction();
    EXPECT_EQ(trigger->Behavior.Get(), &playerHumanoid);
    EXPECT_EQ(playerHumanoid.ActionPerforming, "Wave");
    EXPECT_EQ(humanoid->ActionPerforming, "");
}

// ---- TransformPositionLerp ----

class TransformPositionLerpTest : public ActionTriggerTest {
protected:
    // The base constructor has already loaded the scene, so the actor and its bones exist here.
    // The actor is turned a quarter so that following its rotation differs from keeping the
    // world's axes, and the prop gets a parent other than the scene root so that a return to it
    // can be checked.
    TransformPositionLerpTest() {
        actor->transform().SetRotation(engine::AngleAxis(90.0f, engine::kUp));
        holder = &actor->scene().CreateObject("Shelf").transform();
        prop = &actor->scene().CreateObject("Prop");
        prop->transform().SetParent(holder, false);
        // Set in world space after the parent is given, so the shelf's own position does not
        // matter.
        prop->transform().SetPosition({0, 1, 5});
        follower = &prop->AddComponent<game::TransformPositionLerp>();
        follower->m_Animator = animator;
        follower->BoneToFollow = engine::HumanBodyBones::RightHand;
        follower->PositionOffset = {0, 0.1f, 0};
        follower->RotationOffset = {0, 0, 90};
        Step();
    }
    // Where the prop should be: the bone plus the offset turned by the prop's present rotation.
    // Once the prop has taken its rotation, its up axis points along +z, so the offset {0, 0.1, 0}
    // becomes 0.1 m along z.
    Vec3 Target() const {
        return animator->GetBoneTransform(engine::HumanBodyBones::RightHand)->position() +
               prop->transform().rotation() * follower->PositionOffset;
    }
    float Gap() const { return engine::Length(prop->transform().position() - Target()); }

    engine::Transform* holder = nullptr;
    engine::GameObject* prop = nullptr;
    game::TransformPositionLerp* follower = nullptr;
};

TEST_F(TransformPositionLerpTest, PullsThePropOntoTheBoneFasterOverTheFirstSecond) {
    Step(5);
    EXPECT_EQ(prop->transform().position(), Vec3(0, 1, 5)) << "not before StartLerp";
    follower->StartLerp(true);
    const float before = Gap();
    Step();
    // First frame: rate 1000/60 per second for 1/60 s, about 28% of the way.
    EXPECT_NEAR(Gap() / before, 1.0f - 1000.0f / 3600.0f, 0.02f);
    Step(4);
    // The pull has to grow from frame to frame for this to hold. At a constant 28% a frame, 0.72^5
    // or about a fifth of the gap would be left after five frames, and the gap begins at several
    // metres.
    EXPECT_LT(Gap(), 0.01f) << "rigidly on the bone within a few frames";
    EXPECT_TRUE(Near(prop->transform().forward(), {1, 0, 0}, 1e-4f)) << "turned as the humanoid";
    EXPECT_TRUE(Near(prop->transform().up(), {0, 0, 1}, 1e-4f)) << "then by the offset";

    // After the stop the prop keeps its place in the world, even when the actor moves away.
    follower->StartLerp(false);
    const Vec3 left = prop->transform().position();
    actor->transform().SetPosition({3, 0, 0});
    Step(3);
    EXPECT_EQ(prop->transform().position(), left);
}

TEST_F(TransformPositionLerpTest, MakeChildCarriesThePropUnderTheHumanoidAndBack) {
    struct Case {
        const char* name;
        bool atRoot;
    };
    for (const Case& c : {Case{"from a shelf", false}, Case{"from the scene root", true}}) {
        SCOPED_TRACE(c.name);
        prop->transform().SetParent(c.atRoot ? nullptr : holder, true);
        // Null in the second case, where home is the scene root. A null home is therefore a real
        // place to go back to and cannot stand for "not taken".
        engine::Transform* home = prop->transform().parent();
        follower->MakeChild = true;
        follower->StartLerp(true);
        // The second start must not record a new home: the prop already hangs under the actor by
        // then, and the stop would leave it there.
        follower->StartLerp(true);
        EXPECT_EQ(prop->transform().parent(), &actor->transform());
        follower->StartLerp(false);
        EXPECT_EQ(prop->transform().parent(), home) << "back where it was taken from";
    }
    // The last case left the prop at the scene root, and this stop has no start before it, so it
    // must not bring back a parent from an earlier round.
    follower->StartLerp(false);
    EXPECT_EQ(prop->transform().parent(), nullptr) << "never taken: left where it is";
}

}  // namespace
