/*
 * Checks how the camera trails a simulated car and a target moved by formula. Rig() adds a main
 * camera with its brain and a separate FollowCamera, so the world and the target have to exist
 * first. One test gathers the worst errors over a ten-second drive; the other compares the end
 * positions at two frame rates and then pauses time.
 */
#include "engine/cameras/FollowCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/core/Time.h"
#include "tests/engine/vehicles/CarFixture.h"

namespace {

using engine::FollowCamera;
using engine::Vec3;

class FollowCameraTest : public vehicles_testing::CarTest {
protected:
    FollowCamera& Rig(engine::Transform& target) {
        engine::GameObject& main = world().CreateObject("Main Camera");
        main.AddComponent<engine::Camera>();
        main.AddComponent<engine::CameraBrain>().m_UpdateMethod =
            engine::CameraBrain::UpdateMethod::LateUpdate;
        auto& camera = world().CreateObject("Car Camera").AddComponent<FollowCamera>();
        camera.Follow = &target;
        return camera;
    }
};

TEST_F(FollowCameraTest, StaysBehindADrivingCarThroughTurns) {
    MakeWorld();
    engine::CarController& car = MakeCar();
    FollowCamera& camera = Rig(car.transform());
    Step(1, 0.02f);
    EXPECT_LT(
        engine::Distance(camera.transform().position(), camera.WantedPosition(car.transform())),
        1e-3f)
        << "the first shot starts right behind the car";

    float mostTurned = 0.0f;
    float worstAngle = 0.0f;
    float worstGap = 0.0f;
    for (int frame = 0; frame < 500; ++frame) {
        // Straight, then a long right turn, then a left one.
        Drive(0.5f, frame < 100 ? 0.0f : (frame < 300 ? 0.7f : -0.7f));
        Step(1, 0.02f);
        // Points from the camera to the car with the height taken out. Its angle to the car's
        // facing is 0 when the camera is straight behind, and its length is the gap along the
        // ground.
        const Vec3 behind = engine::ProjectOnPlane(
            car.transform().position() - camera.transform().position(), engine::kUp);
        const Vec3 facing = engine::ProjectOnPlane(car.transform().forward(), engine::kUp);
        mostTurned = std::max(mostTurned, std::abs(Heading(car)));
        worstAngle = std::max(worstAngle, engine::Angle(behind, facing));
        worstGap = std::max(worstGap, std::abs(engine::Length(behind) - camera.distance));
        const float look =
            engine::Angle(camera.transform().forward(), car.transform().position() +
                                                            Vec3(0, camera.lookHeight, 0) -
                                                            camera.transform().position());
        ASSERT_LT(look, 0.5f) << "it looks at the car, frame " << frame;
    }
    // Without this, a car that hardly turned would pass the angle limit below.
    EXPECT_GT(mostTurned, 60.0f) << "the car did turn";
    EXPECT_LT(worstAngle, 35.0f);
    EXPECT_LT(worstGap, 2.5f);
    EXPECT_NEAR(camera.transform().position().y - car.transform().position().y, camera.height,
                0.3f);
}

TEST_F(FollowCameraTest, FollowsTheSameWayAtAnyFrameRateAndStandsStillWhilePaused) {
    // The target runs round a circle of 10 m at 5 m/s, sampled at each frame's time.
    auto place = [](engine::Transform& target, double time) {
        // Half a radian per second on a radius of 10 gives the 5 m/s. The heading is a quarter
        // turn ahead of the angle: at 0 the target stands at (0, 0, 10) and faces +x, along its
        // path.
        const float angle = static_cast<float>(time) * 0.5f;
        target.SetPosition(Vec3(10.0f * std::sin(angle), 0.0f, 10.0f * std::cos(angle)));
        target.SetRotation(engine::AngleAxis(angle * 57.2957795f + 90.0f, engine::kUp));
    };
    FollowCamera* camera = nullptr;
    auto run = [&](float dt) {
        MakeWorld();
        engine::Transform& target = world().CreateObject("Target").transform();
        place(target, 0.0);
        camera = &Rig(target);
        // Rounded, since the division may land just under 60 or 240 and a plain cast would drop a
        // frame.
        for (int i = 0; i < static_cast<int>(std::lround(2.0f / dt)); ++i) {
            // Placed for the end of the coming step, or the target would lag by one frame, whose
            // length differs between the two rates.
            place(target, engine::Time::time() + dt);
            Step(1, dt);
        }
        return camera->transform().position();
    };
    const Vec3 slow = run(1.0f / 30.0f);
    const Vec3 fast = run(1.0f / 120.0f);
    EXPECT_LT(engine::Distance(slow, fast), 0.15f) << slow.x << " " << fast.x;

    const Vec3 before = fast;
    // The camera pointer belongs to the world of the second run, which is still the current one.
    engine::Time::SetTimeScale(0.0f);
    Step(30);
    EXPECT_LT(engine::Distance(camera->transform().position(), before), 1e-4f);
}

}  // namespace
