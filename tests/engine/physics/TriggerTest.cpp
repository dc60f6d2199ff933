/*
 * Checks which enter and exit messages physics sends around trigger colliders, and in what order.
 * Recorders on the objects append text to one shared list held by the fixture, and the tests
 * compare that whole list, so a missing, extra or reordered message fails. A change to the scene
 * shows in the list only after the world has been stepped, so the tests change something, step,
 * then compare.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::Vec3;
using physics_testing::PhysicsTest;

// Points at the live fixture's list: the fixture's constructor sets it and its destructor resets
// it to null. Recorders write through it unchecked, so they may only hear messages while a fixture
// exists.
std::vector<std::string>* journal = nullptr;

// Writes "<object>.Enter(<other>)" and "<object>.Exit(<other>)" to the journal.
class TriggerRecorder : public engine::Behaviour {
public:
    std::function<void(engine::Collider&)> onEnter;
    void OnTriggerEnter(engine::Collider& other) override {
        Note("Enter", other);
        // Runs after the note is written, so the Enter stands in the journal before anything the
        // handler causes.
        if (onEnter) {
            onEnter(other);
        }
    }
    void OnTriggerExit(engine::Collider& other) override { Note("Exit", other); }

private:
    void Note(const char* what, engine::Collider& other) {
        journal->push_back(name() + "." + what + "(" + other.name() + ")");
    }
};

// A static trigger zone at the origin and a kinematic ball that code moves along X, each with
// a recorder; the zone also has a disabled recorder that must hear nothing.
class Triggers : public PhysicsTest {
protected:
    Triggers() { journal = &calls; }
    ~Triggers() override { journal = nullptr; }

    // The zone spans -1 to 1 on each axis, so a ball at x = -5 starts well clear and one at 0
    // starts inside.
    void BuildZoneAndBall(float ballX) {
        zone = &Box("Zone", Vec3(0), Vec3(2));
        zone->GetComponent<engine::BoxCollider>()->isTrigger = true;
        zone->AddComponent<TriggerRecorder>();
        // It shares the zone's name, so a message reaching it would show up as a second "Zone"
        // entry and break the exact comparisons.
        zone->AddComponent<TriggerRecorder>().SetEnabled(false);
        ball = &world().CreateObject("Ball");
        ball->transform().SetPosition(Vec3(ballX, 0, 0));
        ball->AddComponent<engine::SphereCollider>();
        // The pair needs a body on one side to report at all; a kinematic one provides it without
        // gravity pulling the ball away from where the test puts it.
        ball->AddComponent<engine::Rigidbody>().isKinematic = true;
        ball->AddComponent<TriggerRecorder>();
    }
    void MoveBallTo(float x) {
        ball->transform().SetPosition(Vec3(x, 0, 0));
        StepSeconds(0.1f);
    }

    std::vector<std::string> calls;
    engine::GameObject* zone = nullptr;
    engine::GameObject* ball = nullptr;
};

TEST_F(Triggers, ReportEnterOnceAndExitOnceToBothObjects) {
    BuildZoneAndBall(-5.0f);
    // A quarter is exact in binary, so the loop visits 41 positions and ends on 5 itself. Several
    // of them lie inside the zone, which would expose an Enter repeated at each step.
    for (float x = -5.0f; x <= 5.0f; x += 0.25f) {
        MoveBallTo(x);
    }
    const std::vector<std::string> expected = {"Zone.Enter(Ball)", "Ball.Enter(Zone)",
                                               "Zone.Exit(Ball)", "Ball.Exit(Zone)"};
    EXPECT_EQ(calls, expected);
}

TEST_F(Triggers, OverlapThatEndsOtherThanByMovingReportsTheExit) {
    struct Case {
        const char* name;
        std::function<void()> end;
        // An object that is deactivated or destroyed hears nothing itself, so only the other
        // side's Exit is listed. Where just a collider, a body or the trigger flag changes, both
        // objects stay active and both are told.
        std::vector<std::string> expected;
    };
    // The lambdas capture the fixture and read zone and ball when called, so the list can be built
    // before those objects exist.
    const std::vector<Case> cases = {
        {"ball moves out", [this] { MoveBallTo(5.0f); }, {"Zone.Exit(Ball)", "Ball.Exit(Zone)"}},
        {"ball deactivated", [this] { ball->SetActive(false); }, {"Zone.Exit(Ball)"}},
        {"ball destroyed", [this] { world().Destroy(*ball); }, {"Zone.Exit(Ball)"}},
        {"ball's collider disabled",
         [this] { ball->GetComponent<engine::Collider>()->SetEnabled(false); },
         {"Zone.Exit(Ball)", "Ball.Exit(Zone)"}},
        {"ball's collider destroyed",
         [this] { world().Destroy(*ball->GetComponent<engine::Collider>()); },
         {"Zone.Exit(Ball)", "Ball.Exit(Zone)"}},
        {"ball's body destroyed: no body on either side",
         [this] { world().Destroy(*ball->GetComponent<engine::Rigidbody>()); },
         {"Zone.Exit(Ball)", "Ball.Exit(Zone)"}},
        {"zone deactivated", [this] { zone->SetActive(false); }, {"Ball.Exit(Zone)"}},
        {"zone stops being a trigger",
         [this] { zone->GetComponent<engine::Collider>()->isTrigger = false; },
         {"Zone.Exit(Ball)", "Ball.Exit(Zone)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorld();
        BuildZoneAndBall(-5.0f);
        MoveBallTo(0.0f);
        // Moving within the zone must add nothing: the count below is still the two Enters.
        MoveBallTo(0.5f);
        ASSERT_EQ(calls.size(), 2u);
        calls.clear();
        c.end();
        // Half a second covers many fixed steps, so an Exit sent more than once would be caught
        // too.
        StepSeconds(0.5f);
        EXPECT_EQ(calls, c.expected);
        // The next case counts its Enters from an empty list.
        calls.clear();
    }
}

TEST_F(Triggers, ExitOfADestroyedColliderArrivesInTheSameFrame) {
    BuildZoneAndBall(0.0f);
    StepSeconds(0.1f);
    calls.clear();
    // The frame's fixed steps are over when Update runs; the report cannot wait for the next
    // frame's, by which time the ball is freed.
    world().Clock().fixedAccumulator = 0.0;
    world().Destroy(*ball);
    // One millisecond on an emptied accumulator is too short for a fixed step, so the Exit has to
    // come from the rest of this frame.
    world().Tick(0.001f);
    EXPECT_EQ(calls, std::vector<std::string>{"Zone.Exit(Ball)"});
}

TEST_F(Triggers, HandlerThatDestroysTheOtherObjectGetsItsExit) {
    BuildZoneAndBall(-5.0f);
    // The ball is destroyed while the Enter is still being delivered. The zone is told first, so
    // the ball never records its own Enter or Exit, yet the zone still gets the Exit that closes
    // the pair.
    zone->GetComponent<TriggerRecorder>()->onEnter = [this](engine::Collider& other) {
        world().Destroy(other.gameObject());
    };
    MoveBallTo(0.0f);
    StepSeconds(0.5f);
    const std::vector<std::string> expected = {"Zone.Enter(Ball)", "Zone.Exit(Ball)"};
    EXPECT_EQ(calls, expected);
}

TEST_F(Triggers, PairsNeedABodyOnOneSideAndNotTheSameOnBoth) {
    Floor();
    // A static zone resting on the static floor: no body on either side.
    engine::GameObject& restingZone = Box("Zone", Vec3(0, 0, 0), Vec3(2));
    restingZone.GetComponent<engine::Collider>()->isTrigger = true;
    restingZone.AddComponent<TriggerRecorder>();
    // A body whose foot trigger touches the floor and its own capsule.
    engine::Rigidbody& character =
        Character("Character", Vec3(10, 0, 0), engine::RigidbodyConstraints::FreezeRotation);
    engine::GameObject& foot = world().CreateObject("Foot");
    foot.transform().SetParent(&character.transform(), false);
    foot.transform().SetLocalPosition(Vec3(0, 0.1f, 0));
    auto& sole = foot.AddComponent<engine::SphereCollider>();
    // Centred 0.1 above the character's origin, the sphere reaches 0.05 below it, far enough to
    // dip into the floor the character stands on.
    sole.radius = 0.15f;
    sole.isTrigger = true;
    foot.AddComponent<TriggerRecorder>();
    StepSeconds(0.5f);
    // One entry proves three things: the zone and floor, both without a body, stay silent; the
    // foot reports the floor; and it ignores the capsule belonging to its own body.
    EXPECT_EQ(calls, std::vector<std::string>{"Foot.Enter(Floor)"});
}

}  // namespace
