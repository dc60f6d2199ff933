/*
 * Sets the axes of a free-look rig, steps the world and reads back axis values, speeds or the
 * camera state. The X axis holds the heading round the target in degrees, and the Y axis runs from
 * 0 at the bottom orbit to 1 at the top. Input moves a value through a speed that builds up over
 * time, so the test of the limits sets those times to 0.
 */
#include "engine/cameras/FreeLookCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/cameras/CameraBrain.h"
#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::FreeLookCamera;
using engine::Vec3;
using testing_support::Near;
using testing_support::WorldTest;

class CameraFreeLook : public WorldTest {
protected:
    CameraFreeLook() {
        world().CreateObject("Main Camera").AddComponent<engine::CameraBrain>().m_UpdateMethod =
            engine::CameraBrain::UpdateMethod::LateUpdate;
        target = &world().CreateObject("Player");
        target->transform().SetPosition({1, 0, 2});
        rig = &world().CreateObject("Rig").AddComponent<FreeLookCamera>();
        rig->Follow = &target->transform();
        // Driven by code unless a test names an axis.
        rig->m_XAxis.m_InputAxisName.clear();
        rig->m_YAxis.m_InputAxisName.clear();
    }

    engine::GameObject* target = nullptr;
    FreeLookCamera* rig = nullptr;
};

// Height and radius are both interpolated between neighbouring orbits: 0.75 is halfway from the
// middle {3, 4} to the top {6, 2}, which gives height 4.5 and radius 3. At heading 0 the camera
// stands on the target's -z side, at 90 on its -x side.
TEST_F(CameraFreeLook, HeightGoesThroughTheThreeOrbitsAndHeadingTurnsRoundTheTarget) {
    rig->m_TopRig = {6.0f, 2.0f};
    rig->m_MiddleRig = {3.0f, 4.0f};
    rig->m_BottomRig = {1.0f, 3.0f};
    struct Case {
        float heading;
        float height;
        Vec3 offset;  // from the target
    };
    const std::vector<Case> cases = {
        {0, 1.0f, {0, 6, -2}},     {0, 0.5f, {0, 3, -4}},     {0, 0.0f, {0, 1, -3}},
        {0, 0.75f, {0, 4.5f, -3}}, {0, 0.25f, {0, 2, -3.5f}}, {90, 0.5f, {-4, 3, 0}},
        {180, 0.5f, {0, 3, 4}},    {-90, 0.0f, {3, 1, 0}},
    };
    for (const Case& c : cases) {
        rig->m_XAxis.Value = c.heading;
        rig->m_YAxis.Value = c.height;
        Step();
        const Vec3 at = rig->State().position;
        EXPECT_TRUE(Near(at, target->transform().position() + c.offset))
            << "heading " << c.heading << ", height " << c.height;
        EXPECT_TRUE(Near(rig->State().rotation * engine::kForward,
                         engine::Normalize(target->transform().position() - at)))
            << "it looks at the target";
    }
}

TEST_F(CameraFreeLook, HeadingWrapsAndHeightStopsAtItsEnds) {
    rig->m_XAxis.m_AccelTime = rig->m_XAxis.m_DecelTime = 0.0f;
    rig->m_XAxis.Value = 170.0f;
    rig->m_XAxis.m_InputAxisValue = 1.0f;  // 300 degrees per second
    rig->m_YAxis.m_AccelTime = rig->m_YAxis.m_DecelTime = 0.0f;
    rig->m_YAxis.Value = 0.9f;
    rig->m_YAxis.m_InputAxisValue = -1.0f;  // inverted: upwards, at 2 per second
    StepSeconds(0.1f);
    // 170 + 300 * 0.1 = 200, which wraps to -160. The height would reach 0.9 + 2 * 0.1 = 1.1 and
    // is held at 1.
    EXPECT_NEAR(rig->m_XAxis.Value, -160.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rig->m_YAxis.Value, 1.0f);
    EXPECT_EQ(rig->m_YAxis.Speed(), 0.0f) << "stopped at the end, not pushing past it";

    rig->m_XAxis.Value = -500.0f;  // set by code out of range
    // With no deceleration time the earlier speed is gone at once, so the step only wraps: -500 +
    // 360 = -140.
    rig->m_XAxis.m_InputAxisValue = 0.0f;
    Step();
    EXPECT_NEAR(rig->m_XAxis.Value, -140.0f, 1e-3f);
}

TEST_F(CameraFreeLook, AxisAcceleratesAndSlowsDownOverItsTimes) {
    engine::OrbitAxis& x = rig->m_XAxis;
    x.m_MaxSpeed = 100.0f;
    x.m_AccelTime = 0.5f;
    x.m_DecelTime = 0.25f;
    x.m_InputAxisValue = 1.0f;
    // Speed rises by 100 / 0.5 = 200 per second, so 0.25 s gives 50. After release it falls by 100
    // / 0.25 = 400 per second, which leaves 60 after 0.1 s.
    Step(15);  // 0.25 s
    EXPECT_NEAR(x.Speed(), 50.0f, 1e-3f);
    Step(30);
    EXPECT_NEAR(x.Speed(), 100.0f, 1e-3f);
    x.m_InputAxisValue = 0.0f;
    Step(6);  // 0.1 s
    EXPECT_NEAR(x.Speed(), 60.0f, 1e-3f);
    Step(9);
    EXPECT_NEAR(x.Speed(), 0.0f, 1e-3f);
}

TEST_F(CameraFreeLook, NamedAxesReadInputAndEmptyNamesLeaveTheValueToCode) {
    struct Case {
        std::string name;
        float codeValue;
        float expectedInput;
    };
    for (const Case& c : std::vector<Case>{{"Mouse X", 0.25f, 2.0f}, {"", 0.25f, 0.25f}}) {
        SCOPED_TRACE(c.name);
        rig->m_XAxis.m_InputAxisName = c.name;
        rig->m_XAxis.m_InputAxisValue = c.codeValue;
        // Set before the step, which copies the named axis into m_InputAxisValue over the 0.25
        // given by code.
        engine::Input::SetAxisRaw("Mouse X", 2.0f);
        Step();
        EXPECT_EQ(rig->m_XAxis.m_InputAxisValue, c.expectedInput);
    }
}

}  // namespace
