/*
 * Checks that cameras are pulled in so that static walls neither enclose them nor hide the
 * player's head. The fixture builds a closed room from box colliders round a player at the origin;
 * a test adds a camera rig, steps the world a few frames so that the rig settles, and reads the
 * rig's State. The room check is shared by the tests that keep the walls. The last two tests
 * destroy walls through the map of names to see the camera return to its full distance.
 */
#include "engine/cameras/CameraCollision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/FollowCamera.h"
#include "engine/cameras/FreeLookCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec3;

/// A player standing in the middle of a narrow room (2.4 m square inside, 2.6 m high) whose
/// orbit camera would stand well outside it in every direction.
class CameraCollisionTest : public testing_support::WorldTest {
protected:
    CameraCollisionTest() {
        world().CreateObject("Main Camera").AddComponent<engine::CameraBrain>().m_UpdateMethod =
            engine::CameraBrain::UpdateMethod::LateUpdate;
        // Wall takes the centre and the full size, so the inner faces lie half a thickness nearer:
        // North at 1.3 - 0.1 = 1.2, the ceiling at 2.7 - 0.1 = 2.6, the floor at -0.1 + 0.1 = 0.
        // The slabs are 3 long and overlap at the corners, which leaves no gap to look through.
        Wall("Floor", {0, -0.1f, 0}, {3, 0.2f, 3});
        Wall("Ceiling", {0, 2.7f, 0}, {3, 0.2f, 3});
        Wall("North", {0, 1.3f, 1.3f}, {3, 2.6f, 0.2f});
        Wall("South", {0, 1.3f, -1.3f}, {3, 2.6f, 0.2f});
        Wall("East", {1.3f, 1.3f, 0}, {0.2f, 2.6f, 3});
        Wall("West", {-1.3f, 1.3f, 0}, {0.2f, 2.6f, 3});
        player = &world().CreateObject("Player");
        player->AddComponent<engine::BoxCollider>().center = {0, 0.9f, 0};
        // Without gravity the player stays where it was made, so the head keeps the height of 1.35
        // that the distances below are worked out from.
        player->AddComponent<engine::Rigidbody>().useGravity = false;
        head = &world().CreateObject("Camera Target");
        head->transform().SetParent(&player->transform());
        head->transform().SetPosition({0, 1.35f, 0});
    }

    engine::GameObject& Wall(const char* name, Vec3 at, Vec3 size) {
        engine::GameObject& wall = world().CreateObject(name);
        wall.transform().SetPosition(at);
        wall.AddComponent<engine::BoxCollider>().size = size;
        // These are plain pointers into the world and go stale once a wall is destroyed, so a name
        // must not be looked up again after that.
        walls[name] = &wall;
        return wall;
    }

    engine::FreeLookCamera& Orbit() {
        auto& rig = world().CreateObject("Player Camera").AddComponent<engine::FreeLookCamera>();
        rig.Follow = &player->transform();
        rig.LookAt = &head->transform();
        // With no input axis named, the heading and height that a test writes into Value are not
        // driven by input.
        rig.m_XAxis.m_InputAxisName.clear();
        rig.m_YAxis.m_InputAxisName.clear();
        return rig;
    }

    /// Inside the room, clear of its walls by the camera's radius, with nothing static between
    /// it and the player's head.
    void ExpectInsideTheRoomSeeingTheHead(Vec3 camera, float radius) {
        // The walls' inner faces are 1.2 from the middle; a radius of 0.2, say, gives a limit of
        // 1.001, with the last millimetre for rounding.
        const float inner = 1.2f - radius + 1e-3f;
        EXPECT_LT(std::abs(camera.x), inner) << camera.x;
        EXPECT_LT(std::abs(camera.z), inner) << camera.z;
        EXPECT_GT(camera.y, radius - 1e-3f);
        EXPECT_LT(camera.y, 2.6f - radius + 1e-3f);
        const Vec3 look = camera - head->transform().position();
        engine::RaycastHit hit;
        // The ray ends at the camera, so walls behind it do not count. A hit on something with a
        // rigidbody, such as the player's own box, is allowed; a hit without one is a wall.
        if (engine::Physics::Raycast(head->transform().position(), look, hit,
                                     engine::Length(look))) {
            EXPECT_NE(hit.rigidbody(), nullptr) << "a wall stands between the camera and the head";
        }
    }

    std::map<std::string, engine::GameObject*> walls;
    engine::GameObject* player = nullptr;
    engine::GameObject* head = nullptr;
};

// One rig goes through all 18 pairs of heading and height, so a pose also has to come right when
// it starts from the one before.
TEST_F(CameraCollisionTest, TheOrbitCameraStaysInsideANarrowRoomAtEveryHeadingAndHeight) {
    engine::FreeLookCamera& rig = Orbit();
    for (const float heading : {0.0f, 45.0f, 90.0f, 135.0f, 180.0f, -90.0f}) {
        for (const float height : {0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "heading " << heading << ", height " << height);
            rig.m_XAxis.Value = heading;
            rig.m_YAxis.Value = height;
            Step(3);
            ExpectInsideTheRoomSeeingTheHead(rig.State().position, rig.collision.radius);
            // Pulled in along its line of sight: it still looks straight at the head.
            const Vec3 toHead =
                engine::Normalize(head->transform().position() - rig.State().position);
            // A dot product of 0.999 between unit vectors allows about 2.5 degrees between the
            // view and the head.
            EXPECT_GT(engine::Dot(rig.State().rotation * engine::kForward, toHead), 0.999f);
        }
    }
}

TEST_F(CameraCollisionTest, TheFollowCameraStaysInsideTheRoomBehindItsTarget) {
    auto& chase = world().CreateObject("Car Camera").AddComponent<engine::FollowCamera>();
    chase.Follow = &player->transform();
    // Without damping the camera does not lag behind its place, so three frames are enough to
    // judge it.
    chase.positionDamping = 0.0f;
    Step(3);
    ExpectInsideTheRoomSeeingTheHead(chase.State().position, chase.collision.radius);
    EXPECT_LT(chase.State().position.z, 0.0f) << "still behind the target";
}

// The offset asks for z = 3.4, well past the north wall's face at 1.2. The lower bound of 0.5 on z
// catches a camera that was pulled right into the player or swung round behind it.
TEST_F(CameraCollisionTest, AFollowingCloseUpStaysInsideInFrontOfThePlayer) {
    auto& closeUp = world().CreateObject("Close-up").AddComponent<engine::VirtualCamera>();
    closeUp.Follow = &player->transform();
    closeUp.LookAt = &head->transform();
    closeUp.FollowOffset = {0.9f, 1.6f, 3.4f};
    Step(3);
    ExpectInsideTheRoomSeeingTheHead(closeUp.State().position, closeUp.collision.radius);
    EXPECT_GT(closeUp.State().position.z, 0.5f) << "still in front of the player";
}

TEST_F(CameraCollisionTest, AfterAWallGoesTheCameraEasesBackOutInsteadOfJumping) {
    engine::FreeLookCamera& rig = Orbit();
    rig.m_XAxis.Value = 0.0f;  // behind the player, beyond the south wall
    rig.m_YAxis.Value = 0.5f;
    Step(3);
    const float pivotToWall = 1.2f;
    const float inside = engine::Distance(rig.State().position, head->transform().position());
    // The 0.2 on top leaves room for a sloping line of sight, which is longer than the level
    // distance to the wall.
    EXPECT_LT(inside, pivotToWall + 0.2f);
    // The unhindered distance from the head, from the rig's height above 1.35 and its radius: 3
    // above the head and 4 away would give 5.
    const float full = std::hypot(rig.m_MiddleRig.m_Height - 1.35f, rig.m_MiddleRig.m_Radius);

    // The ceiling goes as well, so that it cannot hold the camera in once the wall behind is gone.
    world().Destroy(*walls["South"]);
    world().Destroy(*walls["Ceiling"]);
    Step();
    const float oneFrame = engine::Distance(rig.State().position, head->transform().position());
    EXPECT_GT(oneFrame, inside);
    // The first frame must move outwards, but by less than a quarter of what is left: from 1.2
    // towards 4.2 that is under 0.75.
    EXPECT_LT(oneFrame - inside, (full - inside) * 0.25f) << "it moved out in one jump";
    Step(150);
    EXPECT_NEAR(engine::Distance(rig.State().position, head->transform().position()), full, 0.01f);
}

TEST_F(CameraCollisionTest, BodiesThatMoveDoNotPushTheCameraIn) {
    // Only the room's floor is left; a crate on the move stands between the camera and the head.
    for (const char* name : {"Ceiling", "North", "South", "East", "West"}) {
        world().Destroy(*walls[name]);
    }
    engine::GameObject& crate = world().CreateObject("Crate");
    // Heading 0 puts the camera at negative z, so a crate at z = -1.5, a little above head height,
    // is in its way. Its rigidbody is what sets it apart from a wall, and the full distance is
    // expected in spite of it.
    crate.transform().SetPosition({0, 1.6f, -1.5f});
    crate.AddComponent<engine::BoxCollider>();
    crate.AddComponent<engine::Rigidbody>().useGravity = false;
    engine::FreeLookCamera& rig = Orbit();
    rig.m_XAxis.Value = 0.0f;
    rig.m_YAxis.Value = 0.5f;
    Step(3);
    const float full = std::hypot(rig.m_MiddleRig.m_Height - 1.35f, rig.m_MiddleRig.m_Radius);
    EXPECT_NEAR(engine::Distance(rig.State().position, head->transform().position()), full, 0.01f);
}

}  // namespace
