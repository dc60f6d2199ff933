/*
 * Checks how axis and button input given between frames shows up in the values read after the next
 * one. A test feeds input through the static Input calls, or through input() with a SourceId when
 * several sources act on one name, then calls Step() to run frames and reads the result. The
 * expected numbers rest on a default frame of 1/60 s: a sensitivity of 3 moves an axis by 3/60 =
 * 0.05 per frame.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Input;
using testing_support::WorldTest;

class InputTest : public WorldTest {
protected:
    // FlagsFollowPressesFrameByFrame goes straight to the static Input calls, so world() is called
    // here, before a test body runs.
    InputTest() { world(); }
    Input& input() { return world().System<Input>(); }
};

using InputAxes = InputTest;
using InputButtons = InputTest;

TEST_F(InputAxes, ProcessedValueEasesToTheRawValueAndBackInUnscaledTime) {
    input().DefineAxis("Throttle", {/*sensitivity*/ 3.0f, /*gravity*/ 6.0f, 0.001f, true});
    engine::Time::SetTimeScale(0.0f);  // easing must go on while the game is paused

    Input::SetAxisRaw("Throttle", 1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Throttle"), 0.0f) << "input counts from the next frame";
    Step(10);
    EXPECT_EQ(Input::GetAxisRaw("Throttle"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Throttle"), 0.5f, 1e-5f);
    Step(15);
    EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 1.0f) << "it stops on the raw value";

    Input::SetAxisRaw("Throttle", 0.0f);
    Step(5);
    EXPECT_NEAR(Input::GetAxis("Throttle"), 0.5f, 1e-5f) << "falls back at gravity";
    Step(10);
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
}

TEST_F(InputAxes, ReversingSnapsThroughZeroOnlyWhenSet) {
    struct Case {
        bool snap;
        float afterOneFrame;
    };
    // With snap the value drops from 1 to 0 when the raw value changes sign, then takes its step
    // of 0.05 to -0.05. Without snap it takes the same step from where it was: 1 - 0.05 = 0.95.
    for (const Case& c : std::vector<Case>{{true, -0.05f}, {false, 0.95f}}) {
        SCOPED_TRACE(c.snap ? "snap" : "no snap");
        input().DefineAxis("Steer", {3.0f, 3.0f, 0.001f, c.snap});
        Input::SetAxisRaw("Steer", 1.0f);
        Step(30);
        ASSERT_FLOAT_EQ(Input::GetAxis("Steer"), 1.0f);
        Input::SetAxisRaw("Steer", -1.0f);
        Step();
        EXPECT_NEAR(Input::GetAxis("Steer"), c.afterOneFrame, 1e-5f);
        // Brings the axis back to rest before the next case defines the same name again. From 0.95
        // that takes 19 frames at 0.05 each.
        Input::SetAxisRaw("Steer", 0.0f);
        Step(60);
    }
}

TEST_F(InputAxes, DefaultAxesEaseTheStickAndPassLookMovementThrough) {
    struct Case {
        const char* axis;
        float raw;
        float afterOneFrame;
    };
    const std::vector<Case> cases = {
        {"Horizontal", 1.0f, 0.05f},
        {"Vertical", -1.0f, -0.05f},
        {"Mouse X", 2.5f, 2.5f},
        {"Mouse Y", -4.0f, -4.0f},
    };
    for (const Case& c : cases) {
        Input::SetAxisRaw(c.axis, c.raw);
    }
    Step();
    for (const Case& c : cases) {
        EXPECT_NEAR(Input::GetAxis(c.axis), c.afterOneFrame, 1e-5f) << c.axis;
    }
    EXPECT_TRUE(input().HasButton("Jump"));
    EXPECT_TRUE(input().HasButton("Run"));
    EXPECT_FALSE(log->Contains("not defined", engine::LogLevel::Error));
}

// Contributions are compared by size without the sign, so -1 from the keys beats 0.3 from touch.
TEST_F(InputAxes, LargestContributionWinsAndDeltasLastOneFrame) {
    const Input::SourceId keys = input().NewSource();
    const Input::SourceId touch = input().NewSource();
    input().SetRaw("Horizontal", 0.3f, touch);
    input().SetRaw("Horizontal", -1.0f, keys);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    input().SetRaw("Horizontal", 0.0f, keys);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.3f) << "a released key leaves the stick's value";
    input().ClearSource(touch);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);

    // The deltas make 2 + 1.5 = 3.5 and beat the keys' -1 for one frame. A value given with SetRaw
    // stays until it is changed, so -1 shows once the deltas are gone.
    input().AddDelta("Mouse X", 2.0f, touch);
    input().AddDelta("Mouse X", 1.5f, touch);
    input().SetRaw("Mouse X", -1.0f, keys);
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 3.5f) << "deltas of one source add up";
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), -1.0f) << "and are gone a frame later";
}

TEST_F(InputAxes, UnknownNamesReadZeroAndAreReportedOnce) {
    EXPECT_EQ(Input::GetAxis("Horizontl"), 0.0f);
    Input::SetAxisRaw("Horizontl", 1.0f);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontl"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Jmup"));
    // 'Horizontl' was used three times and 'Jmup' once, yet there are two errors, in the order of
    // first use.
    const std::vector<std::string> errors = log->Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("'Horizontl'"), std::string::npos);
    EXPECT_NE(errors[1].find("'Jmup'"), std::string::npos);
}

TEST_F(InputButtons, FlagsFollowPressesFrameByFrame) {
    // Each row: what happens before the frame, then the flags the frame reads.
    enum Action { None, Press, Release, Tap };
    struct Row {
        Action action;
        bool held;
        bool down;
        bool up;
    };
    // A second press while the button is held sets no new down flag. A tap pressed and released
    // before the same frame is not lost: it reads as not held, with both down and up set.
    const std::vector<Row> rows = {
        {Press, true, true, false},    {None, true, false, false},  {Press, true, false, false},
        {Release, false, false, true}, {None, false, false, false}, {Tap, false, true, true},
        {None, false, false, false},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (row.action == Press || row.action == Tap) {
            Input::PressButton("Jump");
        }
        if (row.action == Release || row.action == Tap) {
            Input::ReleaseButton("Jump");
        }
        Step();
        EXPECT_EQ(Input::GetButton("Jump"), row.held) << "frame " << i;
        EXPECT_EQ(Input::GetButtonDown("Jump"), row.down) << "frame " << i;
        EXPECT_EQ(Input::GetButtonUp("Jump"), row.up) << "frame " << i;
    }
}

TEST_F(InputButtons, ButtonHeldBySeveralSourcesGoesUpWithTheLast) {
    const Input::SourceId keys = input().NewSource();
    const Input::SourceId touch = input().NewSource();
    input().Press("Run", keys);
    input().Press("Run", touch);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Run"));
    input().Release("Run", keys);
    Step();
    EXPECT_TRUE(Input::GetButton("Run"));
    EXPECT_FALSE(Input::GetButtonUp("Run"));
    // Clearing a source releases what it holds. Touch was the last one holding Run, so the up flag
    // is set just as after a Release.
    input().ClearSource(touch);
    Step();
    EXPECT_FALSE(Input::GetButton("Run"));
    EXPECT_TRUE(Input::GetButtonUp("Run"));
}

TEST_F(InputButtons, DefiningAButtonAgainLeavesItHeld) {
    input().DefineButton("Gas");
    Input::PressButton("Gas");
    Step();
    input().DefineButton("Gas");
    Step();
    EXPECT_TRUE(input().HasButton("Gas"));
    EXPECT_TRUE(Input::GetButton("Gas"));
    Input::ReleaseButton("Gas");
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Gas"));
}

}  // namespace
