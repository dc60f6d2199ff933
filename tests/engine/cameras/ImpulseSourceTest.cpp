/*
 * Checks that an impulse moves the camera brain's output position only sideways, fades, and ends
 * where it began. One Step lets the brain take up the shot, and that position becomes the
 * baseline. The impulse then plays for 24 frames, and the largest offset of each half is kept for
 * comparison.
 */
#include "engine/cameras/ImpulseSource.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/VirtualCamera.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::WorldTest;

using CameraImpulse = WorldTest;

TEST_F(CameraImpulse, ShakesTheViewAndDiesAway) {
    auto& brain = world().CreateObject("Main Camera").AddComponent<engine::CameraBrain>();
    brain.m_UpdateMethod = engine::CameraBrain::UpdateMethod::LateUpdate;
    engine::GameObject& shot = world().CreateObject("Shot");
    shot.transform().SetPosition({3, 1, 0});
    shot.transform().SetEulerAngles({0, 90, 0});
    shot.AddComponent<engine::VirtualCamera>();
    auto& shaker = world().CreateObject("Shaker").AddComponent<engine::ImpulseSource>();
    shaker.m_Amplitude = 0.5f;
    shaker.m_Duration = 0.4f;
    Step();
    const engine::Vec3 still = brain.OutputState().position;

    shaker.GenerateImpulse();
    float firstHalf = 0.0f;
    float secondHalf = 0.0f;
    for (int frame = 0; frame < 24; ++frame) {  // 0.4 s
        Step();
        const engine::Vec3 offset = brain.OutputState().position - still;
        EXPECT_NEAR(engine::Dot(offset, brain.transform().forward()), 0.0f, 1e-5f)
            << "the shake stays in the camera's plane";
        (frame < 12 ? firstHalf : secondHalf) =
            std::max(frame < 12 ? firstHalf : secondHalf, engine::Length(offset));
    }
    EXPECT_GT(firstHalf, 0.2f);
    // Two perpendicular axes in the camera's plane, each moving by at most 0.5, give a length of
    // at most 0.5 * sqrt(2), about 0.7071; 1.4143 is that root rounded up.
    EXPECT_LE(firstHalf, 0.5f * 1.4143f);
    EXPECT_LT(secondHalf, firstHalf / 2.0f);
    Step();
    EXPECT_EQ(brain.OutputState().position, still);
}

}  // namespace
