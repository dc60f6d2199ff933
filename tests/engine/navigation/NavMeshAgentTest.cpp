#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/navigation/NavigationTest.h"

namespace {

using engine::NavMeshAgent;
using engine::NavMeshPathStatus;
using engine::Vec3;
using navigation_testing::NavigationTest;

class NavMeshAgentTest : public NavigationTest {
protected:
    /// Steps fixed frames until the agent has arrived as a follower judges it, at most `limit`.
    int WalkUntilArrived(NavMeshAgent& agent, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step(1, 0.02f);
            if (!agent.pathPending() && agent.pathStatus() == NavMeshPathStatus::PathComplete &&
                agent.remainingDistance() <= agent.stoppingDistance &&
                agent.desiredVelocity() == Vec3(0.0f)) {
                return frame;
            }
        }
        return -1;
    }
};

TEST_F(NavMeshAgentTest, WalksTwentyMetresAroundAWallAndStopsWithinItsStoppingDistance) {
    Floor();
    WallWithDoor();
    BuildNow();
    NavMeshAgent& agent = Agent("Walker", Vec3(-10, 0, 0));
    agent.stoppingDistance = 0.5f;
    const Vec3 target(10, 0, 0);
    ASSERT_TRUE(agent.SetDestination(target));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    EXPECT_GT(agent.remainingDistance(), 20.0f);  // the door is off the straight line

    Step(1, 0.02f);
    EXPECT_GT(glm::length(agent.desiredVelocity()), 0.0f);
    EXPECT_LE(glm::length(agent.desiredVelocity()), agent.speed + 1e-3f);

    const int frames = WalkUntilArrived(agent, 1500);
    ASSERT_GT(frames, 0) << "still " << agent.remainingDistance() << " m to go";
    const Vec3 at = agent.transform().position();
    EXPECT_LE(glm::distance(Vec3(at.x, 0, at.z), target), agent.stoppingDistance + 0.1f);
    // It walked through the door, not through the wall, and faces where it went.
    EXPECT_GT(at.x, 9.0f);
    EXPECT_GT(agent.transform().forward().x, 0.3f);

    // Sent further, it walks again.
    agent.SetDestination(Vec3(10, 0, -6));
    Step(5, 0.02f);
    EXPECT_GT(glm::length(agent.desiredVelocity()), 0.1f);
}

TEST_F(NavMeshAgentTest, AFollowerSentAfterAMovingTargetEveryStepKeepsItsStoppingDistance) {
    // A follower asks for its target's position every frame; it must hold back by its stopping
    // distance while the target walks on and while it stands, not run into it.
    Floor();
    BuildNow();
    NavMeshAgent& agent = Agent("Follower", Vec3(-12, 0, 0));
    agent.speed = 3.0f;
    agent.stoppingDistance = 2.0f;
    Vec3 target(-8, 0, 0);
    float closest = 100.0f;
    for (int frame = 0; frame < 500; ++frame) {
        if (frame < 300) {
            target.x += 1.5f * 0.02f;  // walking east, slower than the follower
        }
        agent.SetDestination(target);
        Step(1, 0.02f);
        const Vec3 at = agent.transform().position();
        closest = std::min(closest, glm::distance(Vec3(at.x, 0, at.z), target));
    }
    EXPECT_GT(closest, agent.stoppingDistance - 0.6f) << "it kept back, braking included";
    const Vec3 at = agent.transform().position();
    EXPECT_LT(glm::distance(Vec3(at.x, 0, at.z), target), agent.stoppingDistance + 0.5f)
        << "and it kept up";
}

TEST_F(NavMeshAgentTest, TwoAgentsSentToTheSameSpotDoNotOverlap) {
    Floor();
    BuildNow();
    NavMeshAgent& a = Agent("A", Vec3(-6, 0, -0.6f));
    NavMeshAgent& b = Agent("B", Vec3(-6, 0, 0.6f));
    const Vec3 spot(6, 0, 0);
    a.SetDestination(spot);
    b.SetDestination(spot);
    float closest = 100.0f;
    for (int frame = 0; frame < 400; ++frame) {
        Step(1, 0.02f);
        closest =
            std::min(closest, glm::distance(a.transform().position(), b.transform().position()));
    }
    // Both got there, side by side; the crowd lets them touch but not pass through.
    EXPECT_LT(glm::distance(a.transform().position(), spot), 1.5f);
    EXPECT_LT(glm::distance(b.transform().position(), spot), 1.5f);
    EXPECT_GT(closest, 0.75f * (a.radius + b.radius));
}

TEST_F(NavMeshAgentTest, UnreachableDestinationGivesAPartialPathAndTheAgentStopsAtItsEnd) {
    Floor();
    ClosedRoom();
    BuildNow();
    NavMeshAgent& agent = Agent("Walker", Vec3(0, 0, 0));
    ASSERT_TRUE(agent.SetDestination(Vec3(10, 0, 10)));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
    Step(400, 0.02f);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
    const Vec3 at = agent.transform().position();
    EXPECT_FALSE(at.x > 8.2f && at.x < 11.8f && at.z > 8.2f && at.z < 11.8f);
    EXPECT_LT(glm::distance(at, Vec3(10, 0, 10)), 4.0f);
}

TEST_F(NavMeshAgentTest, OffTheMeshOrWithoutAMeshAnAgentStandsWithoutAPath) {
    // No geometry at all.
    NavMeshAgent& alone = Agent("Alone", Vec3(0, 0, 0));
    BuildNow();
    EXPECT_FALSE(alone.SetDestination(Vec3(5, 0, 0)));
    Step(10, 0.02f);
    EXPECT_FALSE(alone.hasPath());
    EXPECT_FALSE(alone.pathPending());
    EXPECT_EQ(alone.pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_EQ(alone.desiredVelocity(), Vec3(0.0f));
    EXPECT_EQ(alone.transform().position(), Vec3(0.0f));

    Floor();
    BuildNow();
    NavMeshAgent& far = Agent("Far", Vec3(0, 0, 100));
    EXPECT_FALSE(far.isOnNavMesh());
    EXPECT_FALSE(far.SetDestination(Vec3(5, 0, 0)));
    Step(10, 0.02f);
    EXPECT_FALSE(far.hasPath());
    EXPECT_EQ(far.desiredVelocity(), Vec3(0.0f));
    EXPECT_EQ(far.transform().position(), Vec3(0, 0, 100));

    // Warped onto the mesh it walks; the agent that had no mesh got one with the rebuild.
    EXPECT_TRUE(far.Warp(Vec3(0, 0, 4)));
    EXPECT_FALSE(far.hasPath());
    EXPECT_TRUE(far.SetDestination(Vec3(5, 0, 4)));
    EXPECT_TRUE(alone.isOnNavMesh());
    Step(10, 0.02f);
    EXPECT_GT(far.transform().position().x, 0.1f);
}

TEST_F(NavMeshAgentTest, DestinationSetBeforeTheMeshIsBuiltIsPlannedOnceItIsInPlace) {
    Floor();
    NavMeshAgent& agent = Agent("Early", Vec3(-5, 0, 0));
    // Making the agent started the build; it is not in place yet.
    EXPECT_TRUE(agent.SetDestination(Vec3(5, 0, 0)));
    EXPECT_TRUE(agent.pathPending());
    EXPECT_FALSE(agent.hasPath());
    world().System<engine::NavMeshSystem>().WaitUntilReady();
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshAgentTest, FollowsItsObjectWhenOtherCodeMovesIt) {
    Floor();
    BuildNow();
    NavMeshAgent& agent = Agent("Pinned", Vec3(0, 0, 0));
    agent.SetDestination(Vec3(10, 0, 0));
    Step(1, 0.02f);
    // A character that carries its agent puts it back where it stands, as a follower does.
    agent.transform().SetPosition(Vec3(0, 0, 0.3f));
    Step(1, 0.02f);
    EXPECT_NEAR(agent.transform().position().z, 0.3f, 0.1f);
    EXPECT_TRUE(agent.hasPath());
    // A jump far away places it anew and keeps its destination.
    agent.transform().SetPosition(Vec3(-8, 0, 8));
    Step(1, 0.02f);
    EXPECT_LT(glm::distance(agent.transform().position(), Vec3(-8, 0, 8)), 0.3f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GT(agent.remainingDistance(), 15.0f);

    // Stopped, it keeps the path and wants to go nowhere.
    agent.isStopped = true;
    Step(1, 0.02f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.desiredVelocity(), Vec3(0.0f));
}

}  // namespace
