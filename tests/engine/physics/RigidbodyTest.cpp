/*
 * Lets bodies fall, rest, collide and be driven for a set time, then compares position, velocity
 * and tilt with values worked out by hand. Tests that run a table call MakeWorld for each case, so
 * nothing left from one case can touch the next. Settings, forces and transform changes are made
 * between steps and take effect when the world is advanced, by frames, by seconds or by one exact
 * tick of 0.02 s. Tolerances cover the error of stepping and of contacts; where equality is exact,
 * the body must not have moved at all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::RigidbodyConstraints;
using engine::Vec3;
using physics_testing::PhysicsTest;

// Inside these tests the bare name means this fixture, so the component has to be written
// engine::Rigidbody.
class Rigidbody : public PhysicsTest {};

// Sets the body's horizontal velocity every frame and keeps its vertical one, as the game's
// locomotion does from its root-motion callback.
class VelocityDriver : public engine::Behaviour {
public:
    // X and Z are set as they stand, but Y is added to the body's own vertical velocity each
    // frame. A non-zero Y therefore builds up unless something holds the body.
    Vec3 velocity{0.0f};
    void Update() override {
        // The object must carry a Rigidbody, as the pointer is used directly.
        auto* body = GetComponent<engine::Rigidbody>();
        body->SetVelocity(Vec3(velocity.x, body->velocity().y + velocity.y, velocity.z));
    }
};

float TiltDegrees(const engine::Transform& t) {
    // Only lean counts: a turn about the vertical leaves the up axis where it is and reads as 0.
    return engine::Angle(t.up(), engine::kUp);
}

TEST_F(Rigidbody, FallsAtTheWorldsGravityUnlessItsGravityIsOff) {
    struct Case {
        const char* name;
        bool useGravity;
        Vec3 gravity;
        float expectedY;  // after 0.5 s from y = 5
    };
    // Half a second of fall covers half of g times 0.25: 1.226 m at 9.81, down to 3.774, and 0.25
    // m at 2, down to 4.75. With steps of 0.02 s the simulated drop is up to 0.049 m longer, which
    // the tolerance of 0.06 takes in.
    const std::vector<Case> cases = {
        {"default gravity", true, Vec3(0, -9.81f, 0), 5.0f - 0.5f * 9.81f * 0.25f},
        {"weaker world gravity", true, Vec3(0, -2.0f, 0), 5.0f - 0.5f * 2.0f * 0.25f},
        {"gravity off", false, Vec3(0, -9.81f, 0), 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorld();
        // Given for each case, the one without gravity included, so that no case depends on the
        // value an earlier one set.
        engine::Physics::SetGravity(c.gravity);
        engine::GameObject& ball = world().CreateObject("Ball");
        ball.transform().SetPosition(Vec3(0, 5, 0));
        ball.AddComponent<engine::SphereCollider>();
        auto& body = ball.AddComponent<engine::Rigidbody>();
        body.useGravity = c.useGravity;
        StepSeconds(0.5f);
        // The step integrates velocity first, so the drop runs ahead of the exact parabola by
        // about one step's worth.
        EXPECT_NEAR(ball.transform().position().y, c.expectedY, 0.06f);
        // Velocity is gravity times time: -4.905 and -1 after half a second.
        EXPECT_NEAR(body.velocity().y, c.useGravity ? c.gravity.y * 0.5f : 0.0f, 0.05f);
    }
}

TEST_F(Rigidbody, ComesToRestOnAStaticBox) {
    struct Case {
        const char* name;
        std::function<void(engine::GameObject&)> build;
        float restingY;  // of the body's object
    };
    // The resting height is that of the object's origin, not of its lowest point. A box one unit
    // up on a child has its underside 0.5 above the origin, so the origin comes to rest 0.5 below
    // the floor's top. Doubling the scale doubles the half height from 0.5 to 1.
    const std::vector<Case> cases = {
        {"box", [](engine::GameObject& o) { o.AddComponent<engine::BoxCollider>(); }, 0.5f},
        {"sphere", [](engine::GameObject& o) { o.AddComponent<engine::SphereCollider>(); }, 0.5f},
        {"upright capsule, centre raised",
         [](engine::GameObject& o) {
             auto& capsule = o.AddComponent<engine::CapsuleCollider>();
             capsule.center = Vec3(0, 1, 0);
             // The body is already there, because the test adds it before it calls build. Without
             // the frozen rotation the capsule could topple instead of standing on its end.
             o.GetComponent<engine::Rigidbody>()->constraints =
                 RigidbodyConstraints::FreezeRotation;
         },
         0.0f},
        {"box on a child object one unit up",
         [](engine::GameObject& o) {
             engine::GameObject& child = o.scene().CreateObject("Part");
             child.transform().SetParent(&o.transform(), false);
             // Set after parenting, so that it is measured from the body's object, which starts at
             // y = 4.
             child.transform().SetLocalPosition(Vec3(0, 1, 0));
             child.AddComponent<engine::BoxCollider>();
         },
         -0.5f},
        {"box scaled by two",
         [](engine::GameObject& o) {
             o.transform().SetLocalScale(Vec3(2.0f));
             o.AddComponent<engine::BoxCollider>();
         },
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorld();
        Floor();
        engine::GameObject& object = world().CreateObject("Body");
        object.transform().SetPosition(Vec3(0, 4, 0));
        // This has to come before build, since the capsule case looks the body up to set its
        // constraints. It also means that each collider arrives on a body that already exists.
        auto& body = object.AddComponent<engine::Rigidbody>();
        c.build(object);
        StepSeconds(3.0f);
        EXPECT_NEAR(object.transform().position().y, c.restingY, 0.02f);
        EXPECT_NEAR(engine::Length(body.velocity()), 0.0f, 0.02f);
        EXPECT_LT(TiltDegrees(object.transform()), 0.5f);
    }
}

TEST_F(Rigidbody, RestingBodyFallsWhenTheFloorGoesAway) {
    engine::GameObject& floor = Floor();
    engine::GameObject& crate = Box("Crate", Vec3(0, 0.5f, 0));
    crate.AddComponent<engine::Rigidbody>();
    StepSeconds(3.0f);  // long enough to have settled
    ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    // Physics libraries commonly put settled bodies to sleep. Losing its support has to set the
    // crate moving again, though nothing touched the crate itself.
    floor.SetActive(false);
    StepSeconds(0.5f);
    // Free fall for 0.5 s is about 1.2 m, from 0.5 to about -0.7, well past where the floor was.
    EXPECT_LT(crate.transform().position().y, -0.5f);
}

TEST_F(Rigidbody, KinematicBodyStaysWhereCodePutsItUntilSwitchedBack) {
    engine::GameObject& platform = Box("Platform", Vec3(0, 5, 0), Vec3(2, 0.5f, 2));
    auto& body = platform.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    StepSeconds(1.0f);
    // Exact equality: gravity must not move a kinematic body even by a rounding error.
    EXPECT_EQ(platform.transform().position(), Vec3(0, 5, 0));

    // Moved by code, it carries its collider along: queries see it once synced, at the next
    // step or when asked.
    platform.transform().SetPosition(Vec3(10, 5, 0));
    // Not synced yet, so the platform is still met at its old place.
    EXPECT_TRUE(engine::Physics::Raycast(Vec3(0, 10, 0), -engine::kUp));
    engine::Physics::SyncTransforms();
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(Vec3(10, 10, 0), -engine::kUp, hit));
    EXPECT_EQ(hit.collider.Get(), platform.GetComponent<engine::BoxCollider>());
    // The centre at 5 plus half the thickness of 0.5.
    EXPECT_NEAR(hit.point.y, 5.25f, 1e-3f);
    EXPECT_FALSE(engine::Physics::Raycast(Vec3(0, 10, 0), -engine::kUp));

    // Its velocity is the one it is moved with, one fixed step at a time.
    for (int step = 0; step < 5; ++step) {
        // One move for each tick of exactly one fixed step: 0.06 m in 0.02 s is 3 m/s. With ticks
        // of another length a step could see no move, or two.
        platform.transform().Translate(Vec3(0.06f, 0, 0));
        world().Tick(0.02f);
    }
    EXPECT_NEAR(body.velocity().x, 3.0f, 1e-3f);

    body.isKinematic = false;
    StepSeconds(0.5f);
    // Made dynamic again it falls about 1.2 m from y = 5, which brings it below 4.
    EXPECT_LT(platform.transform().position().y, 4.0f);
}

TEST_F(Rigidbody, KinematicBodyGainsNoVelocityWhenItsShapeChanges) {
    // A character root: its capsule sits above the root, so the centre of mass moves up when
    // the capsule arrives and again when its centre is set.
    engine::GameObject& root = world().CreateObject("Root");
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    Step();
    capsule.center = Vec3(0, 0.9f, 0);
    Step(3);
    // A velocity taken from the shift of the centre of mass would not be zero here, although the
    // root never moved.
    EXPECT_EQ(body.velocity(), Vec3(0.0f));
    body.isKinematic = false;
    // With gravity off, any movement after the release could only come from a velocity kept from
    // the kinematic time.
    body.useGravity = false;
    Step(3);
    EXPECT_EQ(root.transform().position(), Vec3(0.0f)) << "it was not moving when let go";
}

TEST_F(Rigidbody, MovingKinematicBodyPushesDynamicOnes) {
    Floor();
    engine::GameObject& crate = Box("Crate", Vec3(0, 0.5f, 0));
    crate.AddComponent<engine::Rigidbody>();
    engine::GameObject& wall = Box("Wall", Vec3(-2, 1, 0), Vec3(1, 2, 4));
    wall.AddComponent<engine::Rigidbody>().isKinematic = true;
    // The wall's front face starts at x = -1.5 and the crate's near side at -0.5. Sixty moves of
    // 0.05 carry the wall 3 units, so it meets the crate on the way and goes on pushing.
    for (int frame = 0; frame < 60; ++frame) {
        wall.transform().Translate(Vec3(0.05f, 0, 0));
        Step();
    }
    // The wall's front face ends at x = 1.5; the crate is pushed ahead of it.
    EXPECT_GT(crate.transform().position().x, 1.5f);
}

TEST_F(Rigidbody, FrozenRotationKeepsACapsuleUprightWhenPushed) {
    struct Case {
        RigidbodyConstraints constraints;
        bool staysUpright;
    };
    for (const Case& c : {Case{RigidbodyConstraints::FreezeRotation, true},
                          Case{RigidbodyConstraints::None, false}}) {
        SCOPED_TRACE(c.staysUpright ? "rotation frozen" : "rotation free");
        MakeWorld();
        Floor();
        engine::Rigidbody& character = Character("Character", Vec3(0), c.constraints);
        // A kinematic block sweeps into the capsule at shoulder height.
        engine::GameObject& block = Box("Block", Vec3(-1.5f, 1.5f, 0), Vec3(1, 0.4f, 1));
        block.AddComponent<engine::Rigidbody>().isKinematic = true;
        // The block's front goes from x = -1 to 1.4, through the place where the capsule stands.
        for (int frame = 0; frame < 60; ++frame) {
            block.transform().Translate(Vec3(0.04f, 0, 0));
            Step();
        }
        // Gives a capsule that is free to turn the time to fall over after the push.
        StepSeconds(1.0f);
        const engine::Transform& t = character.transform();
        // Without this, a block that never touched the capsule would make the upright case pass
        // for nothing.
        EXPECT_GT(t.position().x, 0.2f) << "the block reached the capsule";
        if (c.staysUpright) {
            EXPECT_LT(TiltDegrees(t), 0.01f);
            EXPECT_NEAR(engine::Length(character.angularVelocity()), 0.0f, 1e-3f);
        } else {
            EXPECT_GT(TiltDegrees(t), 20.0f);
        }
    }
}

TEST_F(Rigidbody, VelocitySetEveryFrameMovesItAtThatSpeed) {
    struct Case {
        const char* name;
        RigidbodyConstraints constraints;
        Vec3 velocity;
        Vec3 expectedMove;  // in 2 s
        float tolerance;
    };
    // The expected move is velocity times 2 s: 2 gives 4, and -1.5 gives -3. In the first case the
    // driver adds 1 to the vertical speed each frame, which would soon lift a body whose height
    // was not frozen.
    const std::vector<Case> cases = {
        // Grounded locomotion: vertical position frozen, so ground friction has no weight to
        // work with and a vertical velocity is dropped.
        {"vertical position frozen",
         RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY,
         Vec3(2, 1, 0), Vec3(4, 0, 0), 0.01f},
        // Free to fall: the friction of each step takes a little off the set speed.
        {"vertical position free", RigidbodyConstraints::FreezeRotation, Vec3(0, 0, -1.5f),
         Vec3(0, 0, -3), 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorld();
        Floor();
        engine::Rigidbody& body = Character("Character", Vec3(0), c.constraints);
        body.gameObject().AddComponent<VelocityDriver>().velocity = c.velocity;
        // The start is taken only after this run-in, so the first contact with the floor and the
        // first driven frames stay out of the measured distance.
        StepSeconds(0.5f);
        const Vec3 start = body.transform().position();
        StepSeconds(2.0f);
        const Vec3 moved = body.transform().position() - start;
        EXPECT_NEAR(moved.x, c.expectedMove.x, c.tolerance);
        // The tight tolerance holds for both cases: the free body must neither sink into the floor
        // nor climb while it slides.
        EXPECT_NEAR(moved.y, c.expectedMove.y, 0.01f);
        EXPECT_NEAR(moved.z, c.expectedMove.z, c.tolerance);
    }
}

TEST_F(Rigidbody, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    engine::GameObject& ball = world().CreateObject("Ball");
    ball.AddComponent<engine::SphereCollider>();
    auto& body = ball.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    body.SetVelocity(Vec3(1, 0, 0));
    StepSeconds(0.5f);
    // The jump replaces the half unit travelled so far. From x = 10, another 0.5 s at 1 m/s leads
    // to 10.5, and the jump itself must not count as speed.
    ball.transform().SetPosition(Vec3(10, 3, 0));
    StepSeconds(0.5f);
    EXPECT_NEAR(ball.transform().position().x, 10.5f, 0.03f);
    EXPECT_NEAR(ball.transform().position().y, 3.0f, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);
}

TEST_F(Rigidbody, ForceModesChangeTheVelocityOfTheNextStepOnly) {
    struct Case {
        engine::ForceMode mode;
        float expectedSpeed;  // mass 2, vector 4, one step of 0.02 s
    };
    // Force and Impulse are divided by the mass, and Force and Acceleration are multiplied by the
    // step: 0.04, 0.08, 2 and 4 m/s in the order listed.
    const std::vector<Case> cases = {
        {engine::ForceMode::Force, 4.0f / 2.0f * 0.02f},
        {engine::ForceMode::Acceleration, 4.0f * 0.02f},
        {engine::ForceMode::Impulse, 4.0f / 2.0f},
        {engine::ForceMode::VelocityChange, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        MakeWorld();
        engine::GameObject& ball = world().CreateObject("Ball");
        ball.AddComponent<engine::SphereCollider>();
        auto& body = ball.AddComponent<engine::Rigidbody>();
        body.useGravity = false;
        body.mass = 2.0f;
        body.AddForce(Vec3(4, 0, 0), c.mode);
        // A zero vector must add nothing, and it must not replace the push made just before it.
        body.AddForce(Vec3(0), c.mode);
        world().Tick(0.02f);  // exactly one fixed step
        EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-4f);
        world().Tick(0.02f);
        EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-4f) << "the force lasted one step";
    }
}

TEST_F(Rigidbody, SceneFileFieldsReachThePhysics) {
    // Each object tests fields whose effect can be seen after stepping: Ball lands with its offset
    // sphere, Hover stays up for want of gravity, and Held is kinematic and a trigger. The
    // constraints value 56 has to be read as FreezeRotation.
    const std::string text = R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Ball", "position": [0, 3, 0],
         "components": [{"type": "Rigidbody", "mass": 3, "constraints": 56},
                        {"type": "SphereCollider", "radius": 0.25, "center": [0, 0.25, 0]}]},
        {"name": "Hover", "position": [2, 3, 0],
         "components": [{"type": "Rigidbody", "useGravity": false},
                        {"type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": 2}]},
        {"name": "Held", "position": [4, 3, 0],
         "components": [{"type": "Rigidbody", "isKinematic": true},
                        {"type": "BoxCollider", "isTrigger": true}]}
    ]})";
    auto parsed = engine::ParseScene(text, "physics.scene");
    // The parser gives either the scene data or an error text. The text is read only when the
    // assertion fails, which is when the result holds it.
    ASSERT_TRUE(std::holds_alternative<engine::SceneData>(parsed)) << std::get<std::string>(parsed);
    // The callback refers to the parsed data and does not copy it, so that data has to outlive the
    // load.
    world().Scenes().RegisterScene("Physics", [&](engine::Scene& scene) {
        engine::InstantiateScene(std::get<engine::SceneData>(parsed), scene);
    });
    world().Scenes().LoadScene("Physics");
    // Time enough for the ball to fall 3 units, which takes about 0.8 s, and settle.
    StepSeconds(2.0f);
    engine::Scene& scene = *world().Scenes().ActiveScene();
    auto* ball = scene.FindRoot("Ball")->GetComponent<engine::Rigidbody>();
    EXPECT_EQ(ball->mass, 3.0f);
    EXPECT_EQ(ball->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.02f) << "radius 0.25 about centre 0.25";
    // Compared exactly: neither body may have drifted at all.
    EXPECT_EQ(scene.FindRoot("Hover")->transform().position().y, 3.0f);
    EXPECT_EQ(scene.FindRoot("Held")->transform().position().y, 3.0f);
    // The capsule lies along Z: 1 long, 0.4 wide.
    const engine::Bounds hover =
        scene.FindRoot("Hover")->GetComponent<engine::Collider>()->bounds();
    EXPECT_NEAR(hover.size().z, 1.0f, 1e-4f);
    EXPECT_NEAR(hover.size().x, 0.4f, 1e-4f);
    // The box spans y = 2.5 to 3.5, so a solid one would be hit after 6.5 units. The limit of 8
    // stops the ray at y = 2, short of the floor, which would otherwise be hit and hide the
    // result.
    EXPECT_FALSE(engine::Physics::Raycast(Vec3(4, 10, 0), -engine::kUp, 8.0f))
        << "the held box is a trigger";
}

}  // namespace
