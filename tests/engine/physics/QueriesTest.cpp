/*
 * Casts rays and spheres into small scenes and checks which collider is met, how far away, with
 * which normal, and when a change to the scene becomes visible to queries. Several tests share the
 * row of boxes from BuildRow, whose faces give round expected distances; the others place their
 * own colliders. The world is stepped only in tests that involve a Rigidbody, so the rest also
 * show that queries work between steps. Expected values follow from positions and half sizes, with
 * tolerances for rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vec3;
using physics_testing::PhysicsTest;

class PhysicsQueries : public PhysicsTest {
protected:
    // Along +X from the origin: a trigger at 2, a box on layer 1 at 5, a box on layer 2 at 10;
    // each is one unit wide, so the faces met are at 1.5, 4.5 and 9.5.
    void BuildRow() {
        // The zone stays on the default layer 0, so a mask that leaves out layer 1 or 2 does not
        // remove it; only the trigger choice does.
        Box("Zone", Vec3(2, 0, 0)).GetComponent<engine::Collider>()->isTrigger = true;
        Box("Near", Vec3(5, 0, 0), Vec3(1), 1);
        Box("Far", Vec3(10, 0, 0), Vec3(1), 2);
    }
};

TEST_F(PhysicsQueries, RaycastHitsTheNearestColliderTheMaskAndTriggerChoiceAllow) {
    BuildRow();
    struct Case {
        const char* name;
        LayerMask mask;
        QueryTriggerInteraction triggers;
        float maxDistance;
        std::string expected;  // empty: no hit
        float distance;
    };
    // The two limited rays bracket the face at 4.5: 4.4 falls short and 4.6 reaches it. The last
    // case asks for triggers too, which shows that the trigger choice does not get round the mask:
    // the zone on layer 0 is still left out.
    const std::vector<Case> cases = {
        {"everything", LayerMask::All(), QueryTriggerInteraction::Ignore, Physics::kInfinity,
         "Near", 4.5f},
        {"nearest layer masked out", ~LayerMask::Layer(1), QueryTriggerInteraction::Ignore,
         Physics::kInfinity, "Far", 9.5f},
        {"triggers asked for", LayerMask::All(), QueryTriggerInteraction::Collide,
         Physics::kInfinity, "Zone", 1.5f},
        {"too short", LayerMask::All(), QueryTriggerInteraction::Ignore, 4.4f, "", 0.0f},
        {"just long enough", LayerMask::All(), QueryTriggerInteraction::Ignore, 4.6f, "Near", 4.5f},
        {"no layer in the mask", LayerMask::Layer(3), QueryTriggerInteraction::Collide,
         Physics::kInfinity, "", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The direction is three units long on purpose. Distances must still come out in world
        // units: if the length scaled them, a limit of 4.4 would reach x = 13.2 and the "too
        // short" case would hit.
        const bool found = Physics::Raycast(Vec3(0, 0.2f, 0), Vec3(3, 0, 0), hit, c.maxDistance,
                                            c.mask, c.triggers);
        // The overload without a hit record must give the same answer, here with a direction of
        // unit length.
        EXPECT_EQ(
            Physics::Raycast(Vec3(0, 0.2f, 0), Vec3(1, 0, 0), c.maxDistance, c.mask, c.triggers),
            found);
        // Fatal on a mismatch, because the lines below read the collider from the hit.
        ASSERT_EQ(found, !c.expected.empty());
        if (!found) {
            continue;
        }
        EXPECT_EQ(hit.collider->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The ray starts at x = 0 and runs along +X, so the x of the point met equals the
        // distance.
        EXPECT_NEAR(hit.point.x, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.y, 0.2f, 1e-4f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
        EXPECT_EQ(hit.transform(), &hit.collider->transform());
        EXPECT_EQ(hit.rigidbody(), nullptr);
    }
}

TEST_F(PhysicsQueries, RaycastAllListsEveryHitNearestFirst) {
    BuildRow();
    std::vector<std::string> names;
    // Cast from the far end, so that the expected order is the reverse of the order in which the
    // boxes were made. The faces met are at x = 10.5, 5.5 and 2.5, which gives distances of 9.5,
    // 14.5 and 17.5. Cutting these to whole numbers is stable, since a rounding error cannot carry
    // a half across an integer.
    for (const RaycastHit& hit :
         Physics::RaycastAll(Vec3(20, 0, 0), Vec3(-1, 0, 0), Physics::kInfinity, LayerMask::All(),
                             QueryTriggerInteraction::Collide)) {
        names.push_back(hit.collider->name() + "@" +
                        std::to_string(static_cast<int>(hit.distance)));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Far@9", "Near@14", "Zone@17"}));
}

TEST_F(PhysicsQueries, ShortRayJustAboveAFloorFindsIt) {
    Floor();
    // Each ray is twice as long as its height and so ends just as far below the floor's top. At
    // 0.005 the whole ray is 1 cm long, which a cast that loses precision close to a surface would
    // miss.
    for (float height : {0.01f, 0.005f, 0.2f}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(
            engine::Physics::Raycast(Vec3(0.3f, height, -0.7f), -engine::kUp, hit, 2.0f * height))
            << height;
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << height;
        EXPECT_NEAR(hit.distance, height, 1e-3f) << height;
    }
}

TEST_F(PhysicsQueries, RayStartingInsideAColliderPassesThroughIt) {
    BuildRow();
    RaycastHit hit;
    // The origin is the centre of "Near". Its far side at x = 5.5 is not reported either; the
    // first hit is the next box along the ray.
    ASSERT_TRUE(Physics::Raycast(Vec3(5, 0, 0), Vec3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider->name(), "Far");
}

TEST_F(PhysicsQueries, ABoxOfItsOwnIsHitWhereTheSameBoxAsPartOfABodyIs) {
    // A box of its own is met by a slab test, a part of a body by the library's cast: the two
    // must agree on every ray, those that start within the margin of a face or inside included.
    const Vec3 size(2.0f, 1.0f, 3.0f);
    // Turned about all three axes, so that no face lines up with a world axis. The two boxes share
    // one pose, and their layers, 4 and 5, let each ray be put to one of them at a time.
    const Vec3 angles(20.0f, 35.0f, 10.0f);
    engine::GameObject& alone = Box("Alone", Vec3(0), size, 4);
    alone.transform().SetEulerAngles(angles);
    engine::GameObject& carried = Box("Carried", Vec3(0), size, 5);
    carried.transform().SetEulerAngles(angles);
    auto& body = carried.AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the body holds its pose, and both boxes stay in the same
    // place.
    body.isKinematic = true;
    body.useGravity = false;
    // The angles were set after the colliders were added, and a moved collider is only sure to be
    // seen in its new pose after a step or a sync.
    Step();
    // Half the height of 1 along the turned up axis: the centre of the top face. Scaling it by
    // 1.02 or 0.98 gives a point 1 cm outside or inside that face.
    const Vec3 top = alone.transform().up() * 0.5f;
    struct Ray {
        Vec3 origin;
        Vec3 direction;
    };
    std::vector<Ray> rays = {
        {top * 1.02f, -alone.transform().up()},  // just above the top face
        {top * 0.98f, -alone.transform().up()},  // just below it, within the margin
        {top * 0.98f, alone.transform().up()},   // within the margin, heading out
        {Vec3(0), Vec3(1, 0, 0)},                // from the middle
        {Vec3(5, 0.1f, 0.2f), Vec3(-1, 0, 0)},   // straight in
    };
    // A fixed seed repeats the same rays on each run with a given standard library, so a failing
    // ray index can be found again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-4.0f, 4.0f);
    for (int i = 0; i < 300; ++i) {
        const Vec3 from(coordinate(random), coordinate(random), coordinate(random));
        // The targets are drawn closer to the centre than the origins, within 1.6, 1.2 and 2 units
        // on the three axes, so that many rays hit and others pass close by.
        const Vec3 toward(coordinate(random) * 0.4f, coordinate(random) * 0.3f,
                          coordinate(random) * 0.5f);
        rays.push_back({from, toward - from});
    }
    // The cast rounds the box's edges by its margin (4 cm); away from them the two agree.
    const auto nearAnEdge = [&](const RaycastHit& hit) {
        // In the box's own space each axis can be compared with its half size. A point on a face
        // is near the limit on one axis; near it on two, it is by an edge or a corner. With limits
        // of 0.9, 0.4 and 1.4, the point (0.95, 0.5, 0) counts two and is left out.
        const Vec3 local = alone.transform().InverseTransformPoint(hit.point);
        int sides = 0;
        for (int k = 0; k < 3; ++k) {
            sides += std::abs(local[k]) > size[k] * 0.5f - 0.1f ? 1 : 0;
        }
        return sides >= 2;
    };
    int hits = 0;
    for (size_t i = 0; i < rays.size(); ++i) {
        SCOPED_TRACE("ray " + std::to_string(i));
        RaycastHit a;
        RaycastHit b;
        const bool hitAlone =
            Physics::Raycast(rays[i].origin, rays[i].direction, a, 10.0f, LayerMask::Layer(4));
        const bool hitCarried =
            Physics::Raycast(rays[i].origin, rays[i].direction, b, 10.0f, LayerMask::Layer(5));
        // This comes before the two results are compared, because a ray that grazes a rounded edge
        // may hit one box and miss the other.
        if ((hitAlone && nearAnEdge(a)) || (hitCarried && nearAnEdge(b))) {
            continue;
        }
        ASSERT_EQ(hitAlone, hitCarried);
        if (!hitAlone) {
            continue;
        }
        ++hits;
        EXPECT_NEAR(a.distance, b.distance, 2e-3f);
        // Two unit normals have a dot product of 1 only when they point the same way.
        EXPECT_NEAR(glm::dot(a.normal, b.normal), 1.0f, 1e-3f);
    }
    // Misses and edge hits are passed over, so without this count the test could pass with hardly
    // a hit compared.
    EXPECT_GT(hits, 100);
}

TEST_F(PhysicsQueries, HitOnAPartOfABodyNamesThePartAndFiltersByThePartsLayer) {
    engine::Rigidbody& body =
        Character("Character", Vec3(0), engine::RigidbodyConstraints::FreezeAll);
    // Frozen and without gravity, the character stays at the origin, which the exact heights below
    // rely on.
    body.useGravity = false;
    // The hat spans y = 1.95 to 2.45 and so clears the capsule, whose top is at 1.8.
    engine::GameObject& hat = Box("Hat", Vec3(0, 2.2f, 0), Vec3(0.5f), 4);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), -engine::kUp, hit));
    EXPECT_EQ(hit.rigidbody(), nullptr) << "a static collider so far";
    // Picked up: under the body's object it becomes a part of the body.
    hat.transform().SetParent(&body.transform());
    StepSeconds(0.1f);
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), -engine::kUp, hit));
    EXPECT_EQ(hit.collider.Get(), hat.GetComponent<engine::Collider>());
    EXPECT_EQ(hit.rigidbody(), &body);
    EXPECT_NEAR(hit.point.y, 2.45f, 1e-4f);
    // With the hat's layer masked out the ray goes on to the capsule of the same body: the mask is
    // applied to each part, not to the body as a whole.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), -engine::kUp, hit, Physics::kInfinity,
                                 ~LayerMask::Layer(4)));
    EXPECT_EQ(hit.collider->name(), "Character");
    EXPECT_NEAR(hit.point.y, 1.8f, 1e-4f);
}

TEST_F(PhysicsQueries, SphereCastReportsHowFarTheSphereTravelled) {
    BuildRow();
    RaycastHit hit;
    // The distance is that of the sphere's centre: the face at 4.5 less the radius of 0.25 gives
    // 4.25, while the point is where the surfaces touch. The trigger zone, which would stop the
    // sphere sooner, is passed over by default.
    ASSERT_TRUE(Physics::SphereCast(Vec3(0, 0.3f, 0), 0.25f, Vec3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.25f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_FALSE(Physics::SphereCast(Vec3(0, 0.3f, 0), 0.25f, Vec3(1, 0, 0), hit, 4.0f));
}

TEST_F(PhysicsQueries, TriangleMeshIsHitFromEitherSideAndCarriesBodies) {
    engine::GameObject& ground = world().CreateObject("Ground");
    auto& mesh = ground.AddComponent<engine::MeshCollider>();
    // Both triangles are wound so that their normal points up. The ray from below still has to
    // hit, with the normal turned to face it.
    mesh.SetMesh({Vec3(-10, 0, -10), Vec3(10, 0, -10), Vec3(10, 0, 10), Vec3(-10, 0, 10)},
                 {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(1, 5, 2), -engine::kUp, hit));
    EXPECT_EQ(hit.collider.Get(), &mesh);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Vec3(1, -5, 2), engine::kUp, hit));
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);

    engine::GameObject& crate = Box("Crate", Vec3(0, 2, 0));
    crate.AddComponent<engine::Rigidbody>();
    StepSeconds(2.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsQueries, MeshIndicesOutsideTheVertexListAreDroppedWithAWarning) {
    engine::GameObject& ground = world().CreateObject("Ground");
    auto& mesh = ground.AddComponent<engine::MeshCollider>();
    // Three vertices allow indices 0 to 2. A triangle with an index outside that range is dropped
    // whole, and so is the lone index at the end: 3 + 3 + 1 = 7 of 10.
    mesh.SetMesh({Vec3(-1, 0, -1), Vec3(1, 0, -1), Vec3(0, 0, 1)}, {0, 1, 2, 0, 1, 7, -1, 2, 1, 0});
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(log->Contains("7 of 10 triangle indices dropped", engine::LogLevel::Warning));
    // The triangle that is left still collides. It is wound to face down, so this ray meets its
    // back.
    EXPECT_TRUE(Physics::Raycast(Vec3(0, 1, 0), -engine::kUp));
}

TEST_F(PhysicsQueries, QueriesSeeNewCollidersAtOnceAndMovedOnesAfterASync) {
    engine::GameObject& post = Box("Post", Vec3(0, 0, 5));
    EXPECT_TRUE(Physics::Raycast(Vec3(0), engine::kForward)) << "added this frame";
    post.transform().SetPosition(Vec3(0, 0, -5));
    EXPECT_TRUE(Physics::Raycast(Vec3(0), engine::kForward)) << "still where it was";
    // Setting a transform does not move the collider that queries see; this call, or the next
    // step, does.
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(Vec3(0), engine::kForward));
    EXPECT_TRUE(Physics::Raycast(Vec3(0), -engine::kForward));
}

TEST_F(PhysicsQueries, BoundsFollowScaleAndRotationAndAreEmptyWhileDisabled) {
    engine::GameObject& plank = Box("Plank", Vec3(1, 2, 3), Vec3(4, 1, 1));
    plank.transform().SetLocalScale(Vec3(1, 2, 1));
    plank.transform().SetEulerAngles(Vec3(0, 90, 0));
    auto* collider = plank.GetComponent<engine::Collider>();
    const engine::Bounds bounds = collider->bounds();
    EXPECT_NEAR(glm::distance(bounds.center, Vec3(1, 2, 3)), 0.0f, 1e-4f);
    // The scale makes the plank 4 by 2 by 1, and the quarter turn about Y then swaps X and Z,
    // which gives 1 by 2 by 4.
    EXPECT_NEAR(glm::distance(bounds.size(), Vec3(1, 2, 4)), 0.0f, 1e-4f);
    // Unlike a move, disabling needs no sync: the ray below goes straight through the plank's
    // place and misses at once.
    collider->SetEnabled(false);
    EXPECT_EQ(collider->bounds().size(), Vec3(0));
    EXPECT_FALSE(Physics::Raycast(Vec3(1, 10, 3), -engine::kUp));
}

TEST_F(PhysicsQueries, DegenerateQueriesMissInsteadOfFailing) {
    BuildRow();
    RaycastHit hit;
    // From this origin a valid ray along +X would hit "Near", so the misses below come from the
    // arguments alone: no direction, a negative length, a length that is not a number, no radius.
    // NaN compares false with everything, so a plain test for a negative length would let it
    // through.
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0), hit));
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(1, 0, 0), hit, -1.0f));
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(1, 0, 0), hit, std::nanf("")));
    EXPECT_FALSE(Physics::SphereCast(Vec3(0), 0.0f, Vec3(1, 0, 0), hit));
    EXPECT_TRUE(Physics::RaycastAll(Vec3(0), Vec3(0)).empty());
}

}  // namespace
