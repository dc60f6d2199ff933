/*
 * Drives characters that follow a target over the navigation mesh and judges them by where they
 * end up after simulated time. The pet tests assemble their follower from components on a bare
 * floor, so distances and speeds can be worked out by hand; the companion tests use the shipped
 * town with its own gate, doors and waypoints. Both fixtures look their objects up once in SetUp
 * and share them as plain pointers, which the tests never delete. The mesh has to be ready before
 * a follower is timed, so each SetUp waits for it. The heading test needs none of this and makes
 * its own small world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneManager.h"
#include "game/character/AIController.h"
#include "game/character/FollowAi.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsManager.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::Vec3;
using testing_support::GroundDistance;
using testing_support::Near;
using testing_support::ShippedLevelTest;

// A pet with its agent, trigger volume and animator on an open floor, following a marker 8 m
// away; the player is a kinematic ball that the test moves in and out of the pet's volume.
class Pet : public ShippedLevelTest {
protected:
    void SetUp() override {
        engine::Scene& scene = world().CreateScene("Pets");
        engine::GameObject& floor = scene.CreateObject("Floor");
        // The box is 1 m thick, so a centre at -0.5 puts the floor's upper face at y = 0, the
        // height at which the marker and player are placed.
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().size = {40, 1, 40};
        engine::GameObject& marker = scene.CreateObject("Marker");
        marker.transform().SetPosition({8, 0, 0});
        pet = &scene.CreateObject("Pet");
        pet->AddComponent<engine::NavMeshAgent>().speed = 2.0f;
        pet->AddComponent<engine::Animator>();
        pet->AddComponent<engine::Rigidbody>().isKinematic = true;
        auto& volume = pet->AddComponent<engine::SphereCollider>();
        volume.isTrigger = true;
        volume.radius = 1.0f;
        follow = &pet->AddComponent<game::FollowAi>();
        follow->Target = &marker.transform();
        player = &scene.CreateObject("Player");
        player->SetTag("Player");
        // About 14 m from the pet's start, far outside the 1 m volume, so the pet begins with
        // nobody in it.
        player->transform().SetPosition({-10, 0, 10});
        player->AddComponent<engine::SphereCollider>().radius = 0.3f;
        player->AddComponent<engine::Rigidbody>().isKinematic = true;
        // The floor has to be in the scene before the rebuild, and the wait keeps the first steps
        // from running without a finished mesh.
        engine::NavMesh::Rebuild();
        engine::NavMesh::WaitUntilReady();
        Step();
    }
    Vec3 Position() const { return pet->transform().position(); }
    bool Walk() const { return pet->GetComponent<engine::Animator>()->GetBool("Walk"); }

    engine::GameObject* pet = nullptr;
    engine::GameObject* player = nullptr;
    game::FollowAi* follow = nullptr;
};

TEST_F(Pet, HaltsWhileThePlayerStandsInItsVolumeAndFollowsSlowlyOnceTheyLeave) {
    StepSeconds(1.0f);
    EXPECT_GT(Position().x, 1.0f) << "at the agent's own speed first";
    EXPECT_TRUE(Walk());

    // Half a metre from the pet's centre is well inside the 1 m volume, and the player's ball adds
    // another 0.3 m of overlap.
    player->transform().SetPosition(Position() + Vec3(0.5f, 0, 0));
    StepSeconds(0.5f);
    EXPECT_EQ(follow->agent->speed, 0.0f);
    // Taken only after the half second above, so the distance the pet still covers while it comes
    // to a halt does not count against the 5 cm limit.
    const Vec3 halted = Position();
    StepSeconds(1.0f);
    EXPECT_LT(GroundDistance(Position(), halted), 0.05f) << "it stands while the player is inside";

    player->transform().SetPosition({-10, 0, 10});
    StepSeconds(0.5f);
    EXPECT_EQ(follow->agent->speed, game::FollowAi::kFollowSpeed);
    const Vec3 resumed = Position();
    StepSeconds(1.0f);
    // Over exactly one second the distance in metres equals the mean speed in m/s. The lower limit
    // of 0.4 leaves room for speeding up, and the upper one lies far below the 2 m/s the pet
    // started with.
    const float covered = GroundDistance(Position(), resumed);
    EXPECT_GT(covered, 0.4f);
    EXPECT_LT(covered, 0.8f) << "no faster than 0.75 m/s";

    // The pet was already past x = 1, so less than 5 m separate it from the 2 m circle round the
    // marker at x = 8. At 0.75 m/s that takes under 7 s, which leaves some 3 s to spare.
    StepSeconds(10.0f);
    EXPECT_LT(GroundDistance(Position(), {8, 0, 0}), 2.0f);
    EXPECT_FALSE(Walk()) << "within 2 units it stops walking";
}

// The shipped gameplay scene in the town at a level without a mission, with its companion
// following the player.
class Companion : public ShippedLevelTest {
protected:
    void SetUp() override {
        OpenShippedLevel(12, 2);
        engine::NavMesh::WaitUntilReady();
        Step(30);
        player = &game::GameManager::Instance()->Player->transform();
        companion = world().Scenes().GetSceneByName("Town")->FindPath("Companion");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null companion.
        ASSERT_NE(companion, nullptr);
        controller = companion->GetComponent<game::AIController>();
    }

    engine::Transform* player = nullptr;
    engine::GameObject* companion = nullptr;
    game::AIController* controller = nullptr;
};

TEST_F(Companion, FollowsThePlayerThroughTheGateAndTheFrontDoorIntoTheHouse) {
    EXPECT_EQ(controller->target.Get(), player) << "the game manager's player is its target";
    // The player stands in the left room of the neighbour's house; the companion starts outside
    // the yard.
    player->SetPosition({19.5f, 0, -9});
    // The two stand 18 m apart in a straight line along z, and only a walk that ends beyond z =
    // -4.5 counts as having got in.
    companion->transform().SetPosition({19.5f, 0, 9});
    StepSeconds(30.0f);
    const Vec3 at = companion->transform().position();
    EXPECT_LT(at.z, -4.5f) << "inside the house, at " << at.x << ", " << at.z;
    EXPECT_LT(GroundDistance(at, player->position()), 3.0f);
    EXPECT_TRUE(controller->ReachDestination());
    EXPECT_LT(GroundDistance(controller->agent()->transform().position(), at),
              game::AIController::kWarpDistance)
        << "the agent stays pinned to the character";
}

TEST_F(Companion, StandsWithoutATargetAndWalksAgainWhenGivenOne) {
    // Without a target there is nothing to walk to, so the position taken after the first second
    // must hold for two more.
    controller->SetTarget(nullptr);
    StepSeconds(1.0f);  // it comes to a stand from whatever it was doing
    const Vec3 start = companion->transform().position();
    StepSeconds(2.0f);
    EXPECT_LT(GroundDistance(companion->transform().position(), start), 0.05f);
    controller->SetTargetPlayer();
    // The player is put 6 m off and the limit below is 3 m, so a companion that stays where it
    // stood fails; it has to close at least half the gap within 4 s.
    player->SetPosition(start + Vec3(6, 0, 0));
    StepSeconds(4.0f);
    EXPECT_LT(GroundDistance(companion->transform().position(), player->position()), 3.0f);
}

TEST_F(Companion, TheTownsStrollerWalksRoundThePondByItsWaypointsOnFoot) {
    engine::Scene& town = *world().Scenes().GetSceneByName("Town");
    engine::GameObject* walker = town.FindPath("Mr Reed");
    engine::GameObject* path = town.FindPath("Stroll Path");
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(walker->GetComponent<game::AIController>()->target.Get(),
              &town.FindPath("Stroll Target")->transform())
        << "he follows the marker on the waypoints, not the player";
    // One entry per waypoint, holding the nearest the walker has come to it so far. The starting
    // 100 lies far above the 1.5 m limit, so a waypoint he never approaches fails.
    std::vector<float> closest(static_cast<size_t>(path->transform().childCount()), 100.0f);
    float highest = 0.0f;
    // One minute at 60 frames a second. Measuring after every frame catches a waypoint that is
    // only brushed in passing.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Step();
        const Vec3 at = walker->transform().position();
        highest = std::max(highest, at.y);
        for (size_t i = 0; i < closest.size(); ++i) {
            closest[i] = std::min(
                closest[i],
                GroundDistance(at, path->transform().GetChild(static_cast<int>(i))->position()));
        }
    }
    for (size_t i = 0; i < closest.size(); ++i) {
        EXPECT_LT(closest[i], 1.5f) << "waypoint " << i + 1;
    }
    // The surface of the pond is raised, so a short cut through it instead of round it would show
    // up as height.
    EXPECT_LT(highest, 0.2f) << "on the ground all the way";
}

TEST(AIControllerHeading, DirFromAngelGivesTheHorizontalDirectionOfAHeading) {
    engine::World world;
    engine::GameObject& object = world.CreateScene("Heading").CreateObject("Walker");
    object.transform().SetRotation(engine::Euler({0, 30, 0}));
    auto& controller = object.AddComponent<game::AIController>();
    // With true the angle counts from the world's axes, so 90 degrees gives +x in spite of the
    // object's 30 degree turn. With false the turn is added, so 0 degrees has to come out as the
    // object's own forward.
    EXPECT_TRUE(Near(controller.DirFromAngel(90.0f, true), {1, 0, 0}, 1e-5f));
    EXPECT_TRUE(Near(controller.DirFromAngel(0.0f, false), object.transform().forward(), 1e-4f));
}

}  // namespace
