/*
 * Checks how the camera manager takes over the rig built by the fixture's Open: it feeds look
 * input to the orbit camera, sets its heading, fires the shake and sets the brain's update timing.
 * Look input passes through the manager on its way to the orbit, so CanControl can cut it off. The
 * shake shows up in the brain's output and not in the orbit's own state, which is why the two are
 * compared.
 */
#include "game/camera/CameraManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "game/camera/CameraUpdateChanger.h"
#include "tests/game/camera/CameraRig.h"

namespace {

using camera_testing::CameraRigTest;
using Method = engine::CameraBrain::UpdateMethod;

using CameraManagerTest = CameraRigTest;

TEST_F(CameraManagerTest, InitStopsTheOrbitReadingInputByItself) {
    Open();
    EXPECT_EQ(orbit->m_XAxis.m_InputAxisName, "");
    EXPECT_EQ(orbit->m_YAxis.m_InputAxisName, "");
    EXPECT_EQ(cameras->camera(), brain->GetComponent<engine::Camera>());
}

TEST_F(CameraManagerTest, FeedsTheLookAxesOnlyWhileThePlayerHasControl) {
    Open();
    struct Case {
        bool canControl;
        float x, y;
    };
    // In the case without control the raw axes are held at 0.8, so the expected 0 shows that input
    // is blocked and not merely absent. The control cases on either side show that feeding resumes
    // afterwards.
    for (const Case& c :
         {Case{true, 0.5f, -0.25f}, Case{false, 0.0f, 0.0f}, Case{true, -1.0f, 0.75f}}) {
        gameplay.input->CanControl = c.canControl;
        engine::Input::SetAxisRaw("Mouse X", c.canControl ? c.x : 0.8f);
        engine::Input::SetAxisRaw("Mouse Y", c.canControl ? c.y : 0.8f);
        const float heading = orbit->m_XAxis.Value;
        StepSeconds(0.25f);
        EXPECT_EQ(orbit->m_XAxis.m_InputAxisValue, c.x) << "control " << c.canControl;
        EXPECT_EQ(orbit->m_YAxis.m_InputAxisValue, c.y) << "control " << c.canControl;
        if (c.canControl) {
            EXPECT_NE(orbit->m_XAxis.Value, heading) << "the orbit turns";
        }
    }
    // The orbit may still be coasting when input stops. A quarter of a second lets it settle;
    // after that the heading must stay exactly the same for half a second.
    gameplay.input->CanControl = false;
    StepSeconds(0.25f);
    const float heading = orbit->m_XAxis.Value;
    StepSeconds(0.5f);
    EXPECT_EQ(orbit->m_XAxis.Value, heading) << "without control the orbit comes to rest";
}

TEST_F(CameraManagerTest, CameraRotateToSetsTheHeading) {
    Open();
    cameras->CameraRotateTo(90.0f);
    EXPECT_EQ(orbit->m_XAxis.Value, 90.0f);
    Step();
    EXPECT_EQ(orbit->m_XAxis.Value, 90.0f) << "no look input moves it";
}

TEST_F(CameraManagerTest, ShakeFiresTheImpulseOnTopOfTheOrbitsView) {
    Open();
    // Takes the peak over 12 frames (0.2 s), since a shake swings back and forth and a single
    // frame could catch it near zero.
    auto largestOffset = [this] {
        float largest = 0.0f;
        for (int frame = 0; frame < 12; ++frame) {
            Step();
            largest = std::max(
                largest, engine::Distance(brain->OutputState().position, orbit->State().position));
        }
        return largest;
    };
    // The baseline without a shake: the brain's output sits on the orbit's state, so the offset
    // measured next comes from the impulse.
    EXPECT_LT(largestOffset(), 1e-5f);
    cameras->Shake();
    EXPECT_GT(largestOffset(), 0.02f);
}

TEST_F(CameraManagerTest, UpdateTimingComesFromTheManagerOrFromAChanger) {
    game::CameraUpdateChanger* changer = nullptr;
    Open([&changer](engine::Scene& scene) {
        changer = &scene.CreateObject("Changer").AddComponent<game::CameraUpdateChanger>();
    });
    // The rig starts on LateUpdate and each method here differs from the one before it, so no
    // check can pass on a value left over from earlier.
    for (Method method : {Method::FixedUpdate, Method::SmartUpdate, Method::LateUpdate}) {
        changer->m_UpdateMethod = method;
        changer->ChangeCameraUpdateMode();
        EXPECT_EQ(brain->m_UpdateMethod, method);
    }
    // The number is the enumerator's own integer value, so reordering the enum would change what a
    // stored number selects.
    cameras->ChangeCameraUpdateModeByNumber(static_cast<int>(Method::FixedUpdate));
    EXPECT_EQ(brain->m_UpdateMethod, Method::FixedUpdate);
}

}  // namespace
