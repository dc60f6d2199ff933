/*
 * Tests path queries, position sampling and the debug drawing of the navigation mesh on small
 * worlds put together in code. A test places its boxes and components first and then builds,
 * because geometry added later is not in the mesh until another build is in place. The queries are
 * static calls on NavMesh that answer for the test's current world, filling a path or hit the test
 * passes in. Two tables run one test body over many cases: destinations that cannot be reached,
 * and marks that decide what counts as ground. The last tests step a frame and read the lines
 * drawn.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/DebugDraw.h"
#include "engine/scene/SceneManager.h"
#include "engine/tools/Inspector.h"
#include "tests/engine/navigation/NavigationTest.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::Vec3;
using navigation_testing::NavigationTest;

// Gives the tests here their own suite name and is the base of the two parameterised fixtures
// below.
class NavMeshTest : public NavigationTest {};

TEST_F(NavMeshTest, PathThroughADoorTurnsOnBothSidesAndNeverCrossesTheWall) {
    Floor();
    WallWithDoor();
    BuildNow();

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(-5, 0, 0), Vec3(5, 0, 0), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The start, at least one corner on each side of the door, and the end.
    ASSERT_GE(path.corners.size(), 4u);
    EXPECT_NEAR(path.corners.front().x, -5.0f, 0.05f);
    EXPECT_NEAR(path.corners.back().x, 5.0f, 0.05f);

    // Looks at z alone: the door is the gap from z = 4 to 6 in the wall along x = 0. Which side of
    // it a point is on is tested separately.
    auto inDoor = [](const Vec3& p) { return p.z > 4.0f && p.z < 6.0f; };
    bool westOfDoor = false;
    bool eastOfDoor = false;
    for (const Vec3& corner : path.corners) {
        // One corner cannot satisfy both lines, so the two flags together need a turn before the
        // door and another behind it.
        westOfDoor |= inDoor(corner) && corner.x < -0.2f && corner.x > -1.0f;
        eastOfDoor |= inDoor(corner) && corner.x > 0.2f && corner.x < 1.0f;
        EXPECT_FALSE(std::abs(corner.x) < 0.2f && !inDoor(corner))
            << "corner inside the wall at " << corner.x << ", " << corner.z;
    }
    EXPECT_TRUE(westOfDoor);
    EXPECT_TRUE(eastOfDoor);
    // Every segment that crosses the wall's plane crosses it in the door.
    for (size_t i = 1; i < path.corners.size(); ++i) {
        // Corners outside the wall are not enough, since the straight piece between two of them
        // could still cut through it.
        const Vec3 a = path.corners[i - 1];
        const Vec3 b = path.corners[i];
        if ((a.x < 0.0f) != (b.x < 0.0f)) {
            // The share of the segment at which x is 0: from x = -0.6 to x = 0.6 it is 0.6 / 1.2 =
            // 0.5. The two ends lie on different sides, so the divisor is not zero.
            const float t = -a.x / (b.x - a.x);
            EXPECT_TRUE(inDoor(a + (b - a) * t)) << "segment " << i << " goes through the wall";
        }
    }
}

// `found` is what CalculatePath returns and `status` what it leaves in the path. They differ in
// meaning: a partial path still counts as found.
struct UnreachableCase {
    const char* name;
    Vec3 from;
    Vec3 to;
    bool found;
    NavMeshPathStatus status;
};

class UnreachableTest : public NavMeshTest, public testing::WithParamInterface<UnreachableCase> {};

// A target shut off by walls gives a partial path, while an end too far from the mesh gives no
// path at all.
TEST_P(UnreachableTest, ReportsPartialOrInvalid) {
    const UnreachableCase& c = GetParam();
    Floor();
    ClosedRoom();
    BuildNow();

    NavMeshPath path;
    EXPECT_EQ(NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path), c.found);
    EXPECT_EQ(path.status, c.status);
    if (c.status == NavMeshPathStatus::PathPartial) {
        // It ends on the near side of the room's wall, as close as it gets.
        ASSERT_FALSE(path.corners.empty());
        const Vec3 end = path.corners.back();
        EXPECT_GT(glm::distance(end, c.to), 1.0f);
        // Nearer to the target than the start was, so the path made progress, yet more than 1 m
        // short of it.
        EXPECT_LT(glm::distance(end, c.to), glm::distance(c.from, c.to));
        const auto inRoom = [](Vec3 p) { return p.x > 8 && p.x < 12 && p.z > 8 && p.z < 12; };
        // The end lies on the same side of the room's walls as the start, whichever way the case
        // goes.
        EXPECT_EQ(inRoom(end), inRoom(c.from));
    } else {
        EXPECT_TRUE(path.corners.empty());
    }
}

// gtest appends each name to the test's own, so names must be unique and made of letters, digits
// or underscores. The invalid cases put one end 100 m away in z or 50 m up.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreachableTest,
    testing::Values(UnreachableCase{"InsideAClosedRoom", Vec3(-5, 0, 0), Vec3(10, 0, 10), true,
                                    NavMeshPathStatus::PathPartial},
                    UnreachableCase{"FromInsideTheRoomOut", Vec3(10, 0, 10), Vec3(-5, 0, 0), true,
                                    NavMeshPathStatus::PathPartial},
                    UnreachableCase{"StartFarOffTheMesh", Vec3(0, 0, 100), Vec3(0, 0, 0), false,
                                    NavMeshPathStatus::PathInvalid},
                    UnreachableCase{"EndFarOffTheMesh", Vec3(0, 0, 0), Vec3(0, 50, 0), false,
                                    NavMeshPathStatus::PathInvalid}),
    [](const testing::TestParamInfo<UnreachableCase>& p) { return p.param.name; });

TEST_F(NavMeshTest, QueriesBeforeTheBuildIsInPlaceFindNoPath) {
    Floor();
    NavMeshPath path;
    path.corners = {Vec3(1.0f)};  // stale corners are cleared
    // The first query starts the build; the mesh is not there yet.
    EXPECT_FALSE(NavMesh::CalculatePath(Vec3(-5, 0, 0), Vec3(5, 0, 0), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());

    // Waits for the build that the failed query set going; the same query then succeeds without
    // anything else being done.
    NavMesh::WaitUntilReady();
    EXPECT_TRUE(NavMesh::IsReady());
    EXPECT_TRUE(NavMesh::CalculatePath(Vec3(-5, 0, 0), Vec3(5, 0, 0), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_EQ(path.corners.size(), 2u);  // a straight walk
}

// An empty mesh is a finished state and not a pending one: the build counts as installed and the
// system is ready, but queries find nothing.
TEST_F(NavMeshTest, AWorldWithoutGeometryHasAnEmptyMeshAndNoPaths) {
    auto& system = BuildNow();
    EXPECT_TRUE(system.IsReady());
    EXPECT_EQ(system.BuildsInstalled(), 1);
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath(Vec3(0.0f), Vec3(1, 0, 0), NavMesh::AllAreas, path));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0.0f), hit, 10.0f, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_TRUE(NavMesh::CalculateTriangulation().indices.empty());
}

// What counts as ground: each case puts one 4 by 4 m slab with a box collider at (0, 0, 0),
// marked or not, and samples the middle of its top. Whatever moves is left out of the build
// whether the mark is on the slab or on an object it hangs below.
enum class Mover { None, KinematicBody, DynamicBody, Agent, Animator, PlayerTag };

// One row of the table. The last three fields have defaults, so a row names them only where it
// needs them.
struct MarkingCase {
    const char* name;
    bool modifier;
    bool ignore;
    int area;  // -1: no override
    bool walkable;
    Mover mover = Mover::None;
    bool moverAbove = false;  // the mark is on the slab's parent
    bool trigger = false;
};

class MarkingTest : public NavMeshTest, public testing::WithParamInterface<MarkingCase> {};

TEST_P(MarkingTest, DecidesWhatIsWalkable) {
    const MarkingCase& c = GetParam();
    // The centre at y = -0.5 and a height of 1 put the slab's top at y = 0, where the sample is
    // taken.
    engine::GameObject& slab = Box("Slab", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    slab.GetComponent<engine::BoxCollider>()->isTrigger = c.trigger;
    if (c.modifier) {
        auto& modifier = slab.AddComponent<engine::NavMeshModifier>();
        modifier.ignoreFromBuild = c.ignore;
        // A negative area leaves the override off, and the 0 stored below is then not used. An
        // area of 0 does switch it on, which marks the slab as walkable outright.
        modifier.overrideArea = c.area >= 0;
        modifier.area = std::max(0, c.area);
    }
    // The object that gets the mover: the slab itself, or a bare parent above it. With a parent
    // and no mover the slab must stay ground, which shows that the parent alone does not exclude
    // it.
    engine::GameObject* marked = &slab;
    if (c.moverAbove) {
        marked = &world().CreateObject("Holder");
        slab.transform().SetParent(&marked->transform(), true);
    }
    switch (c.mover) {
        case Mover::None:
            break;
        case Mover::KinematicBody:
        case Mover::DynamicBody: {
            auto& body = marked->AddComponent<engine::Rigidbody>();
            body.isKinematic = c.mover == Mover::KinematicBody;
            // Without gravity the slab cannot fall away from the sampled point, so a failed sample
            // is down to the body and not to a fall.
            body.useGravity = false;
            break;
        }
        case Mover::Agent:
            marked->AddComponent<engine::NavMeshAgent>();
            break;
        case Mover::Animator:
            marked->AddComponent<engine::Animator>();
            break;
        case Mover::PlayerTag:
            marked->SetTag("Player");
            break;
    }
    BuildNow();

    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(Vec3(0, 0, 0), hit, 0.5f, NavMesh::AllAreas), c.walkable);
    if (c.walkable) {
        // Recast works on a grid of cells, so the mesh's height may be off the real surface by a
        // little.
        EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
        // hit.area is checked only when ground was found. A slab without an override reports area
        // 0, hence the same max as above.
        EXPECT_EQ(hit.area, std::max(0, c.area));
    }
}

// MarkedWalkableButKinematic shows which rule wins: the modifier says walkable, but the moving
// body still keeps the slab out. Ignored and NotWalkable reach the same result by two different
// settings of the modifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkingTest,
    testing::Values(
        MarkingCase{"StaticCollider", false, false, -1, true},
        MarkingCase{"StaticColliderBelowAPlainParent", false, false, -1, true, Mover::None, true},
        MarkingCase{"KinematicBody", false, false, -1, false, Mover::KinematicBody},
        MarkingCase{"DynamicBody", false, false, -1, false, Mover::DynamicBody},
        MarkingCase{"KinematicBodyAbove", false, false, -1, false, Mover::KinematicBody, true},
        MarkingCase{"Agent", false, false, -1, false, Mover::Agent},
        MarkingCase{"Animator", false, false, -1, false, Mover::Animator},
        MarkingCase{"AnimatorAbove", false, false, -1, false, Mover::Animator, true},
        MarkingCase{"PlayerTag", false, false, -1, false, Mover::PlayerTag},
        MarkingCase{"PlayerTagAbove", false, false, -1, false, Mover::PlayerTag, true},
        MarkingCase{"MarkedWalkableButKinematic", true, false, 0, false, Mover::KinematicBody},
        MarkingCase{"Trigger", false, false, -1, false, Mover::None, false, true},
        MarkingCase{"MarkedJump", true, false, NavMesh::kJumpArea, true},
        MarkingCase{"Ignored", true, true, -1, false},
        MarkingCase{"NotWalkable", true, false, NavMesh::kNotWalkableArea, false}),
    [](const testing::TestParamInfo<MarkingCase>& p) { return p.param.name; });

// A character standing on the floor while the mesh is built, its body kinematic (as the player's
// is while a level loads): the floor under it stays walkable, and a route starts at its feet.
TEST_F(NavMeshTest, ACharacterStandingDuringTheBuildLeavesNoHoleUnderIt) {
    Floor();
    engine::GameObject& player = world().CreateObject("Player");
    player.SetTag("Player");
    player.transform().SetPosition(Vec3(2, 0, 3));
    auto& capsule = player.AddComponent<engine::CapsuleCollider>();
    // A height of 1.8 around a centre at 0.9 makes the capsule stand with its foot on the object's
    // origin, at floor level.
    capsule.center = Vec3(0, 0.9f, 0);
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    player.AddComponent<engine::Rigidbody>().isKinematic = true;
    BuildNow();

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(2, 0, 3), Vec3(8, 0, 3), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Were there a hole under the character, the path would start at the hole's rim, further from
    // its feet than the 5 cm allowed here.
    EXPECT_LT(testing_support::GroundDistance(path.corners.front(), Vec3(2, 0, 3)), 0.05f);
    // The same spot as a destination, since a hole would shift the end of a path as it does the
    // start.
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(-4, 0, 3), Vec3(2, 0, 3), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete)
        << "another can walk to where it stands";
    EXPECT_LT(testing_support::GroundDistance(path.corners.back(), Vec3(2, 0, 3)), 0.05f);
}

TEST_F(NavMeshTest, AreaMasksKeepPathsOffExcludedAreas) {
    Floor();
    // A strip across the whole floor in the "Jump" area, 2 m wide around x = 0.
    engine::GameObject& strip = Box("Strip", Vec3(0, -0.45f, 0), Vec3(2, 1, 30));
    auto& modifier = strip.AddComponent<engine::NavMeshModifier>();
    modifier.overrideArea = true;
    modifier.area = NavMesh::kJumpArea;
    BuildNow();

    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath(Vec3(-5, 0, 0), Vec3(5, 0, 0), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // A mask has one bit for each area, so this one lets paths use the walkable area and no other.
    const int walkableOnly = 1 << NavMesh::kWalkableArea;
    EXPECT_TRUE(NavMesh::CalculatePath(Vec3(-5, 0, 0), Vec3(5, 0, 0), walkableOnly, path));
    // The strip cuts the floor in two for this mask, so the path stops on the western side, but
    // the call still returns true.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().x, 0.0f);
}

TEST_F(NavMeshTest, SettingsOfTheSceneShapeTheMesh) {
    Floor();
    // A step 0.5 m high: too high for the default climb, walkable with a higher one.
    Box("Step", Vec3(5, 0.25f, 0), Vec3(4, 0.5f, 4));
    BuildNow();
    NavMeshPath path;
    // The target is on top of the step, at y = 0.5. The call finds a path in both builds, and only
    // the status tells whether the step can be climbed.
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(-5, 0, 0), Vec3(5, 0.5f, 0), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);

    // The settings are a component in the scene, so they take effect with the next build; 0.6 is
    // more than the step's 0.5.
    world().CreateObject("Navigation").AddComponent<engine::NavMeshSettings>().agentClimb = 0.6f;
    BuildNow();
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(-5, 0, 0), Vec3(5, 0.5f, 0), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshTest, LoadingAndUnloadingAScenesRebuildsTheMesh) {
    Floor();
    auto& system = BuildNow();
    // Registering only names the function that fills the scene; the island does not exist until
    // the scene is loaded.
    world().Scenes().RegisterScene("Island", [](engine::Scene& scene) {
        engine::GameObject& island = scene.CreateObject("Island");
        island.transform().SetPosition(Vec3(100, -0.5f, 0));
        island.AddComponent<engine::BoxCollider>().size = Vec3(10, 1, 10);
    });
    NavMeshHit hit;
    // Nothing is there before the load, so a hit afterwards can come only from the island, which
    // spans x = 95 to 105.
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(100, 0, 0), hit, 0.5f, NavMesh::AllAreas));

    // Additive keeps the floor's scene loaded, so both places must be on the mesh afterwards.
    world().Scenes().LoadScene("Island", engine::LoadSceneMode::Additive);
    Step();
    system.WaitUntilReady();
    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(100, 0, 0), hit, 0.5f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(0, 0, 0), hit, 0.5f, NavMesh::AllAreas));

    // The mesh of the unloaded scene goes at once, before the new build is in place.
    world().Scenes().UnloadScene(*world().Scenes().GetSceneByName("Island"));
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(100, 0, 0), hit, 0.5f, NavMesh::AllAreas));
    system.WaitUntilReady();
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(100, 0, 0), hit, 0.5f, NavMesh::AllAreas));
    // The rebuild takes away the island alone; the floor must still be there.
    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(0, 0, 0), hit, 0.5f, NavMesh::AllAreas));
}

// A floor of 90 by 90 m is built as several tiles: routes cross their edges as if there were
// none, and the debug lines draw each edge once.
TEST_F(NavMeshTest, AMeshOfManyTilesRoutesAcrossTheirEdgesAndDrawsEachEdgeOnce) {
    Box("Large Floor", Vec3(0, -0.5f, 0), Vec3(90, 1, 90));
    // A wall along x = 0 from z = -45 to z = 30, which the route from west to east goes around.
    Box("Long Wall", Vec3(0, 1, -7.5f), Vec3(0.4f, 2, 75));
    BuildNow();

    NavMeshPath path;
    // At z = 40 the line passes beyond the wall's end at z = 30, so nothing is in the way and the
    // tile edges it crosses must not add corners.
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(-40, 0, 40), Vec3(40, 0, 40), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_EQ(path.corners.size(), 2u) << "a straight walk across the tiles";
    ASSERT_TRUE(
        NavMesh::CalculatePath(Vec3(-20, 0, -40), Vec3(20, 0, -40), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // At z = -40 the wall blocks the direct line and reaches the floor's southern edge, so the
    // route needs at least one turn between its two ends.
    ASSERT_GE(path.corners.size(), 3u);
    bool aroundTheEnd = false;
    for (const Vec3& corner : path.corners) {
        // The turn is expected close to x = 0 and less than 1 m past the wall's end.
        aroundTheEnd |= std::abs(corner.x) < 1.0f && corner.z > 30.0f && corner.z < 31.0f;
    }
    EXPECT_TRUE(aroundTheEnd) << "the route turns round the end of the wall";

    // The toggle shows in the lines only after a step, which draws the frame.
    world().System<engine::Inspector>().SetShowNavMesh(true);
    Step();
    const auto& lines = world().System<engine::DebugDraw>().Lines();
    ASSERT_FALSE(lines.empty());
    std::set<std::pair<std::array<float, 3>, std::array<float, 3>>> edges;
    for (const auto& line : lines) {
        std::array<float, 3> a{line.from.x, line.from.y, line.from.z};
        std::array<float, 3> b{line.to.x, line.to.y, line.to.z};
        // Puts the two ends in a fixed order, so an edge drawn from (2, 0, 0) to (1, 0, 0) has the
        // same key as one drawn the other way.
        if (b < a) {
            std::swap(a, b);
        }
        // insert reports false in `second` when the key is already in the set, which means that
        // the edge was drawn before.
        EXPECT_TRUE(edges.insert({a, b}).second) << "edge from " << a[0] << ", " << a[2] << " to "
                                                 << b[0] << ", " << b[2] << " drawn twice";
    }
}

TEST_F(NavMeshTest, TheInspectorDrawsTheMeshPolygonsWhileItsToggleIsOn) {
    Floor();
    WallWithDoor();
    BuildNow();
    auto& inspector = world().System<engine::Inspector>();
    auto& lines = world().System<engine::DebugDraw>();
    Step();
    // With the toggle off nothing else draws lines in this world, so the lines found later belong
    // to the mesh.
    EXPECT_TRUE(lines.Lines().empty());

    inspector.SetShowNavMesh(true);
    Step();
    ASSERT_FALSE(lines.Lines().empty());
    // The outline lies just above the floor and keeps clear of the wall by the agents' radius.
    for (const auto& line : lines.Lines()) {
        for (const Vec3& p : {line.from, line.to}) {
            EXPECT_NEAR(p.y, 0.05f, 0.2f);
            // The floor reaches 15 m from the middle in x, and the outline may not go beyond it.
            EXPECT_LE(std::abs(p.x), 15.0f);
            // Points near the wall's plane are allowed in the door alone, between z = 4 and 6.
            EXPECT_FALSE(std::abs(p.x) < 0.4f && (p.z < 4.0f || p.z > 6.0f));
        }
    }

    inspector.SetShowNavMesh(false);
    Step();
    // The lines are gone after a single step, so they are drawn afresh for each frame and do not
    // linger.
    EXPECT_TRUE(lines.Lines().empty());
}

}  // namespace
