/*
 * Follows a focus shot from Focus to its end event, counting frames and watching the brain's
 * blend, the camera priorities and the player's controls. The fixture adds a second virtual camera
 * to the level's rig and counts the start and end events. A shot ends by its timer or, with
 * EndManually, by FocusEnd. Either way the camera goes first and the end event, which finds the
 * controls restored, follows after its delay.
 */
#include "game/camera/CameraFocus.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/game/camera/CameraRig.h"

namespace {

using camera_testing::CameraRigTest;
using Style = engine::CameraBlendDefinition::Style;

/// A focus shot on its own object, with a dedicated camera above the orbit; the brain starts on
/// a cut so that the shot's blends are seen to be set.
class CameraFocusTest : public CameraRigTest {
protected:
    // Hides the base class's Open and calls it with a builder of its own. `configure` runs while
    // the scene is being built, so its settings are in place before the frame that runs Init and
    // Start.
    void Open(const std::function<void(game::CameraFocus&)>& configure = {}) {
        CameraRigTest::Open([this, configure](engine::Scene& scene) {
            focusCamera = &scene.CreateObject("Focus Camera").AddComponent<engine::VirtualCamera>();
            focus = &scene.CreateObject("Focus").AddComponent<game::CameraFocus>();
            focus->VirtualCameraFocus = focusCamera;
            focus->On_VirtualCameraFocus_Start.AddListener([this] { ++starts; });
            focus->On_VirtualCameraFocus_End.AddListener([this] { ++ends; });
            if (configure) {
                configure(*focus);
            }
        });
        brain->m_DefaultBlend.m_Style = Style::Cut;
    }
    bool FocusLive() const { return focusCamera->gameObject().activeSelf(); }
    // The UI's focus flag and the input's control flag have to agree: a shot that changed just one
    // of them would fail here.
    bool ControlsOff() const { return gameplay.ui->isInFocus() && !gameplay.input->CanControl; }

    engine::VirtualCamera* focusCamera = nullptr;
    game::CameraFocus* focus = nullptr;
    int starts = 0;
    int ends = 0;
};

TEST_F(CameraFocusTest, DefaultShotCutsInHoldsForFiveSecondsAndGivesControlBack) {
    Open();
    EXPECT_FALSE(FocusLive()) << "hidden until a shot starts";
    EXPECT_EQ(brain->ActiveVirtualCamera(), orbit);

    focus->Focus();
    // The count starts at 1 for the first frame run, so 1 means the camera came on in the frame
    // right after Focus.
    ASSERT_EQ(FramesUntil([this] { return FocusLive(); }), 1) << "a zero delay takes one frame";
    EXPECT_EQ(brain->m_DefaultBlend.m_Style, Style::EaseInOut);
    EXPECT_EQ(brain->m_DefaultBlend.m_Time, 2.0f);
    EXPECT_EQ(focusCamera->Priority, 11);
    // The brain names the incoming camera as active from the start of the blend, so this holds
    // although the 2 s blend is still running.
    EXPECT_EQ(brain->ActiveVirtualCamera(), focusCamera);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_TRUE(ControlsOff());

    bool controlsStayedOff = true;
    const int held = FramesUntil([this, &controlsStayedOff] {
        // Sampled before the end condition is tested, so the frame that hides the camera is
        // covered too.
        controlsStayedOff = controlsStayedOff && ControlsOff();
        return !FocusLive();
    });
    // The default timer is 5 s, so (5 + 0.1) * 60 = 306 frames, give or take 2.
    EXPECT_NEAR(held, 306, 2) << "FocusTimer plus 0.1 s at 60 frames a second";
    EXPECT_TRUE(controlsStayedOff);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(focusCamera->Priority, 0);
    EXPECT_EQ(brain->ActiveVirtualCamera(), orbit);
    EXPECT_EQ(brain->m_DefaultBlend.m_Style, Style::EaseInOut);

    // The end event may already have been raised by the frame that hid the camera, so the controls
    // are checked here just when it hasn't been.
    if (ends == 0) {
        EXPECT_TRUE(ControlsOff()) << "off until the end event";
    }
    EXPECT_LE(FramesUntil([this] { return ends > 0; }), 2) << "the end follows at once";
    EXPECT_FALSE(gameplay.ui->isInFocus());
    EXPECT_TRUE(gameplay.input->CanControl);
    // Another second of frames shows that the end event isn't raised again.
    StepSeconds(1.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(focus->gameObject().activeSelf()) << "an automatic end keeps the object";
}

TEST_F(CameraFocusTest, ManualEndHoldsUntilFocusEndThenEndsAfterTheEventDelay) {
    Open([](game::CameraFocus& f) {
        f.EndManually = true;
        f.EndEventDelay = 1.0f;
        f.BlendModeEnd = {Style::Linear, 0.5f, {}};
    });
    focus->Focus();
    // Uses up the one frame that a zero start delay takes, so the ten seconds after it are all
    // time with the shot live.
    Step();
    // Twice the default 5 s timer: a shot that still ended by itself would be gone by now.
    StepSeconds(10.0f);
    EXPECT_TRUE(FocusLive());
    EXPECT_EQ(brain->ActiveVirtualCamera(), focusCamera);
    EXPECT_TRUE(ControlsOff());
    EXPECT_EQ(brain->m_DefaultBlend.m_Style, Style::Linear) << "the end blend is set in advance";

    focus->FocusEnd();
    EXPECT_FALSE(FocusLive());
    EXPECT_EQ(focusCamera->Priority, 0);
    const int untilEnd = FramesUntil([this] { return ends > 0; });
    // An EndEventDelay of 1 s is 60 frames, counted from FocusEnd. The camera itself is already
    // off by then.
    EXPECT_NEAR(untilEnd, 60, 2);
    EXPECT_TRUE(gameplay.input->CanControl);
    EXPECT_FALSE(gameplay.ui->isInFocus());
    // The object may be switched off one frame after the end event, so a frame is run before
    // looking.
    Step();
    EXPECT_FALSE(focus->gameObject().activeSelf()) << "DisableAtEnd";
    EXPECT_EQ(ends, 1);
}

TEST_F(CameraFocusTest, WithoutOffControlsThePlayerKeepsControlAndTheOrbitTurns) {
    Open([](game::CameraFocus& f) { f.OffControls = false; });
    focus->Focus();
    engine::Input::SetAxisRaw("Mouse X", 1.0f);
    StepSeconds(1.0f);
    EXPECT_TRUE(FocusLive());
    EXPECT_TRUE(gameplay.input->CanControl);
    EXPECT_FALSE(gameplay.ui->isInFocus());
    // The look input still reaches the orbit camera during the shot, because the camera manager
    // goes on feeding it while CanControl is true.
    EXPECT_EQ(orbit->m_XAxis.m_InputAxisValue, 1.0f);
}

}  // namespace
