// The orbit camera in the house's hall, its narrowest room, turned all the way round at every
// height: it must stay inside, with nothing static between it and the player's head.

#include <gtest/gtest.h>

#include "engine/cameras/FreeLookCamera.h"
#include "engine/physics/Physics.h"
#include "tests/support/ShippedLevel.h"

namespace {

class CameraInTheHouse : public testing_support::ShippedLevelTest {};

TEST_F(CameraInTheHouse, TheOrbitCameraNeverStandsInAWallOfTheHall) {
    OpenShippedLevel(3, 60);  // "Read The Story" starts in the hall
    auto& rig = *FindShipped("Player Camera").GetComponent<engine::FreeLookCamera>();
    const engine::Transform& head = FindShipped("Player/Model/Camera Target").transform();
    rig.m_XAxis.m_InputAxisName.clear();
    rig.m_YAxis.m_InputAxisName.clear();
    int pulledIn = 0;
    for (float heading = -180.0f; heading < 180.0f; heading += 30.0f) {
        for (const float height : {0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "heading " << heading << ", height " << height);
            rig.m_XAxis.Value = heading;
            rig.m_YAxis.Value = height;
            Step(3);
            const engine::Vec3 pivot = head.position();
            const engine::Vec3 look = rig.State().position - pivot;
            // A slightly thinner sphere than the camera's fits all the way: no wall is crossed
            // and none is closer to the lens than its room.
            engine::RaycastHit hit;
            bool blocked = engine::Physics::SphereCast(pivot, rig.collision.radius * 0.9f, look,
                                                       hit, engine::Length(look));
            blocked = blocked && hit.rigidbody() == nullptr;
            EXPECT_FALSE(blocked) << "a wall at " << hit.distance << " of " << engine::Length(look);
            const float wanted = engine::Length(
                engine::Vec3(0.0f, rig.OrbitAt(height).m_Height, rig.OrbitAt(height).m_Radius));
            pulledIn += engine::Length(look) < wanted - 0.5f ? 1 : 0;
        }
    }
    EXPECT_GT(pulledIn, 0) << "the hall is narrow enough that the camera has to come in";
}

}  // namespace
