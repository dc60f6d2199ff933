/*
 * Checks how a humanoid plays named actions, passes on animation events and turns to look at
 * something. SetAction records the action's name and trigger and sets the animator's "Action"
 * flag; the animator changes state over the next frames, so the tests step the world before
 * reading the state. An action trigger can start the same path itself and hands over its table of
 * event callbacks. Events that the clip raises arrive at ActionEvents, which looks their names up
 * in that table.
 */
#include "game/character/HumanoidBehavior.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "game/guidance/ActionTrigger.h"
#include "game/guidance/AnimationEventTriggers.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::Vec3;
using testing_support::Near;
using testing_support::WorldTest;

/// A humanoid playing the game's humanoid controller, and an action trigger that names it.
class HumanoidBehaviorTest : public WorldTest {
protected:
    // Builds in the constructor, before any frame has run, so a test can still set fields before
    // the character starts.
    HumanoidBehaviorTest() { Build(true); }
    /// The humanoid (with its bones when `rig`) and the trigger, in the current world.
    void Build(bool rig) {
        character = &world().CreateObject("Humanoid");
        if (rig) {
            engine::BuildHumanoidRig(*character);
        }
        animator = &character->AddComponent<engine::Animator>();
        animator->controller = "Humanoid";
        humanoid = &character->AddComponent<game::HumanoidBehavior>();
        trigger = &world().CreateObject("Wave Trigger").AddComponent<game::ActionTrigger>();
        trigger->ActionToPerform = "Wave";
        // The link the trigger needs for its own SetAction, which takes no arguments and has to
        // know which humanoid to act on.
        trigger->Behavior = humanoid;
    }
    std::string State() const { return animator->GetCurrentStateName(0); }

    engine::GameObject* character = nullptr;
    engine::Animator* animator = nullptr;
    game::HumanoidBehavior* humanoid = nullptr;
    game::ActionTrigger* trigger = nullptr;
};

TEST_F(HumanoidBehaviorTest, ActionPlaysItsStateUntilStopActionReturnsToNone) {
    Step();
    EXPECT_EQ(State(), "Locomotion");
    humanoid->SetAction("Wave", trigger);
    // The flag is set at once, inside the call; the state below follows after some frames.
    EXPECT_TRUE(animator->GetBool("Action"));
    // Nine frames, enough for the blend into the state to finish, as the transition check
    // confirms.
    StepSeconds(0.15f);
    EXPECT_EQ(State(), "Wave");
    EXPECT_FALSE(animator->IsInTransition(0));
    StepSeconds(2.0f);
    EXPECT_EQ(State(), "Wave") << "the action holds while \"Action\" is set";

    humanoid->StopAction();
    EXPECT_FALSE(animator->GetBool("Action"));
    StepSeconds(0.15f);
    EXPECT_EQ(State(), "None");
    // Stopping clears just the animator's flag. The name and trigger of the last action stay, so
    // they don't tell whether an action is still running.
    EXPECT_EQ(humanoid->ActionPerforming, "Wave");
    EXPECT_EQ(humanoid->CurrentTrigger.Get(), trigger);
}

TEST_F(HumanoidBehaviorTest, ASecondActionReplacesTheFirst) {
    Step();
    humanoid->SetAction("Wave", trigger);
    StepSeconds(0.15f);
    // A null trigger is accepted and replaces the old one, so the first action's trigger isn't
    // left attached to the second.
    humanoid->SetAction("Sit", nullptr);
    StepSeconds(0.15f);
    EXPECT_EQ(State(), "Sit");
    EXPECT_EQ(humanoid->ActionPerforming, "Sit");
    EXPECT_EQ(humanoid->CurrentTrigger.Get(), nullptr);
}

TEST_F(HumanoidBehaviorTest, DefaultActionStartsWhenTheCharacterStarts) {
    struct Case {
        bool withDefault;
        std::string state;
    };
    for (const Case& c : {Case{true, "Wave"}, Case{false, "Locomotion"}}) {
        // The fixture's objects belong to the world replaced here, so Build has to run again
        // before the pointers are used.
        MakeWorld();
        Build(false);
        if (c.withDefault) {
            // Has to be set before the first frame, since the default action is started when the
            // character starts.
            humanoid->DefaultAction = trigger;
        }
        StepSeconds(0.2f);
        EXPECT_EQ(State(), c.state) << "default action " << c.withDefault;
        EXPECT_EQ(animator->GetBool("Action"), c.withDefault);
        EXPECT_EQ(humanoid->ActionPerforming, c.withDefault ? "Wave" : "");
        EXPECT_EQ(humanoid->CurrentTrigger.Get(), c.withDefault ? trigger : nullptr);
    }
}

TEST_F(HumanoidBehaviorTest, AnimationEventsOfTheActionReachTheTriggersTable) {
    auto& table = world().CreateObject("Wave Events").AddComponent<game::AnimationEventTriggers>();
    std::vector<std::string> raised;
    for (const char* name : {"Wave", "Bow"}) {
        game::AnimationEvents entry;
        entry.EventCallBack = name;
        // `name` is captured by value because the loop variable changes, while `raised` is shared
        // and outlives the calls.
        entry.OnEventCallBack.AddListener([&raised, name] { raised.emplace_back(name); });
        table.AnimationCallBacks.push_back(std::move(entry));
    }
    // Attached before SetAction, which is what passes the table on to the humanoid.
    trigger->AnimationEvents = &table;
    Step();
    trigger->SetAction();
    EXPECT_EQ(humanoid->AnimationTriggers.Get(), &table);
    // Long enough to pass the clip's event at 0.3 s. "Bow" has an entry as well but isn't raised,
    // so the lookup goes by name.
    StepSeconds(0.5f);
    EXPECT_EQ(raised, (std::vector<std::string>{"Wave"})) << "the Wave clip's event at 0.3 s";
    humanoid->ActionEvents("Bow");
    // A name with no entry in the table is ignored, and the list stays as it was.
    humanoid->ActionEvents("Unknown");
    EXPECT_EQ(raised, (std::vector<std::string>{"Wave", "Bow"}));
}

TEST_F(HumanoidBehaviorTest, AnimationEventsWithoutATableAreIgnored) {
    Step();
    humanoid->SetAction("Wave", trigger);
    // Runs past the clip's event at 0.3 s with no table attached, so the event arrives from the
    // animation as well as from the direct call below.
    StepSeconds(1.5f);
    humanoid->ActionEvents("Wave");
    EXPECT_EQ(State(), "Wave");
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
    EXPECT_TRUE(log->Texts(engine::LogLevel::Warning).empty());
}

TEST_F(HumanoidBehaviorTest, LookAtTurnsAboutTheVerticalAxisOnlyTowardsTheTarget) {
    struct Case {
        Vec3 target;
        Vec3 facing;
    };
    engine::Transform& spot = world().CreateObject("Spot").transform();
    // Heights are dropped from the expected facings: (-5, 3, -5) becomes (-1, 0, -1), or -0.7071
    // in x and z at unit length.
    for (const Case& c : {Case{{5, 0, 0}, {1, 0, 0}}, Case{{-5, 3, -5}, {-0.7071f, 0, -0.7071f}},
                          Case{{0, -2, 4}, {0, 0, 1}}}) {
        spot.SetPosition(c.target);
        Step();
        // Measured after the frame and right before the call, so the comparison covers a single
        // call to LookAt.
        const float away = engine::Angle(character->transform().forward(), c.facing);
        humanoid->LookAt(&spot, 10.0f);
        // Speed 10 times 1/60 s is 1/6 of the remaining angle, so in the first case 90 degrees
        // shrink to 75.
        EXPECT_NEAR(engine::Angle(character->transform().forward(), c.facing), away * 5.0f / 6.0f,
                    0.5f)
            << "a sixth of the way in a frame of 1/60 s";
        // With 5/6 of the angle left after each call, 120 calls leave a factor of about 3e-10, far
        // below the tolerance.
        for (int frame = 0; frame < 120; ++frame) {
            Step();
            humanoid->LookAt(&spot, 10.0f);
        }
        EXPECT_TRUE(Near(character->transform().forward(), c.facing, 1e-3f));
        EXPECT_TRUE(Near(character->transform().up(), engine::kUp, 1e-3f));
    }
    const engine::Quat before = character->transform().rotation();
    // A null target leaves the rotation exactly as it was.
    humanoid->LookAt(nullptr, 10.0f);
    EXPECT_EQ(character->transform().rotation(), before);
}

}  // namespace
