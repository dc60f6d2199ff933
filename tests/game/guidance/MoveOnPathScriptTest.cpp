#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/guidance/EditorPathScript.h"
#include "game/guidance/MoveOnPathScript.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::Vec3;
using game::EditorPathScript;
using game::MoveOnPathScript;
using testing_support::Near;
using testing_support::WorldTest;

// A container with waypoints as children at the given points and a mover at the origin; the
// world steps in frames of one fixed step, so each frame is one movement step.
class WaypointMover : public WorldTest {
protected:
    MoveOnPathScript& Build(const std::vector<Vec3>& points, bool loop) {
        engine::Scene& scene = world().CreateScene("Movers");
        engine::GameObject& container = scene.CreateObject("Path");
        for (const Vec3& point : points) {
            engine::GameObject& waypoint = scene.CreateObject("Waypoint");
            waypoint.transform().SetParent(&container.transform());
            waypoint.transform().SetPosition(point);
        }
        path = &container.AddComponent<EditorPathScript>();
        engine::GameObject& object = scene.CreateObject("Mover");
        mover = &object.AddComponent<MoveOnPathScript>();
        mover->PathToFollow = path;
        mover->speed = 4.0f;
        mover->Loop = loop;
        mover->complete_Event.AddPersistent([this] { completedAt.push_back(Position()); });
        return *mover;
    }
    void Steps(int count) { Step(count, 0.02f); }
    Vec3 Position() const { return mover->transform().position(); }

    EditorPathScript* path = nullptr;
    MoveOnPathScript* mover = nullptr;
    std::vector<Vec3> completedAt;  ///< where the mover was each time it completed
};

TEST_F(WaypointMover, WaypointsAreTheContainersDescendantsDepthFirst) {
    engine::Scene& scene = world().CreateScene("Paths");
    engine::GameObject& container = scene.CreateObject("Path");
    engine::GameObject& a = scene.CreateObject("A");
    engine::GameObject& a1 = scene.CreateObject("A1");
    engine::GameObject& b = scene.CreateObject("B");
    a.transform().SetParent(&container.transform());
    a1.transform().SetParent(&a.transform());
    b.transform().SetParent(&container.transform());
    const auto& listed = container.AddComponent<EditorPathScript>().path_objs;
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].Get(), &a.transform());
    EXPECT_EQ(listed[1].Get(), &a1.transform());
    EXPECT_EQ(listed[2].Get(), &b.transform());
}

TEST_F(WaypointMover, WithoutLoopCompletesOnceAfterTheLastWaypointAndStaysThere) {
    Build({{2, 0, 0}, {2, 0, 4}, {-2, 0, 4}}, false);
    Steps(200);  // ten metres at four metres a second, with time to spare
    EXPECT_EQ(completedAt.size(), 1u);
    EXPECT_TRUE(mover->wayPoints_Completed);
    // It counts the last point reached from within a metre and stops there.
    EXPECT_LE(engine::Distance(Position(), Vec3(-2, 0, 4)), 1.0f + 1e-4f);
    const Vec3 stopped = Position();
    Steps(50);
    EXPECT_TRUE(Near(Position(), stopped));
    EXPECT_EQ(completedAt.size(), 1u);

    mover->Reset_waypoints();
    Steps(10);
    EXPECT_FALSE(mover->wayPoints_Completed);
    EXPECT_GT(engine::Distance(Position(), stopped), 0.5f) << "it heads for waypoint 0 again";
}

TEST_F(WaypointMover, WithLoopCompletesOnEveryLap) {
    Build({{2, 0, 0}, {2, 0, 4}, {-2, 0, 4}}, true);
    // A lap from the last waypoint back round is under 14 metres: at 4 m/s, twelve seconds
    // hold more than three.
    Steps(50 * 12);
    ASSERT_GE(completedAt.size(), 4u);
    for (const Vec3& at : completedAt) {
        EXPECT_LE(engine::Distance(at, Vec3(-2, 0, 4)), 1.0f + 1e-4f) << "once per lap, at the end";
    }
    EXPECT_FALSE(mover->wayPoints_Completed);
    EXPECT_GE(mover->CurrentWayPointID, 0);
    EXPECT_LT(mover->CurrentWayPointID, 3);
}

TEST_F(WaypointMover, TurnsTowardsTheWaypointAhead) {
    Build({{0, 0, -10}}, false);
    Steps(60);
    EXPECT_GT(engine::Dot(mover->transform().forward(), Vec3(0, 0, -1)), 0.99f);
}

TEST_F(WaypointMover, StartingWithinReachOfTheFirstWaypointMovesOnToTheSecond) {
    Build({{0.5f, 0, 0}, {0.5f, 0, 5}}, false);
    Steps(1);
    EXPECT_EQ(mover->CurrentWayPointID, 1);
    Steps(1);
    EXPECT_GT(Position().z, 0.0f) << "from the next step it heads for waypoint 1";
}

}  // namespace
