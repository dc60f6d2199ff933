/*
 * Drives the on-screen joystick, look pad and button with simulated fingers and reads the result
 * as the game would, through Input. A test places controls at known pixels, sends down, drag and
 * up events to PointerInput, calls Step() to run a frame and then checks axes and buttons.
 * PointerInput decides which control holds a finger, and that is also what opens or shuts the way
 * for device keys. Fingers are told apart by number, so a test that reuses one lifts it first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/TouchLookPad.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::Vec2;
using testing_support::WorldTest;

// Fixes the screen at 1000 x 500 pixels, so that a widget from {0, 0} to {1000, 500} covers all of
// it and the numbers in the tests can be read as pixels.
class TouchControls : public WorldTest {
protected:
    TouchControls() {
        world().System<engine::Screen>().SetSize({1000.0f, 500.0f});
        canvas = &world().CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    /// A widget object under `parent` covering [min, max] in screen pixels.
    GameObject& Widget(const std::string& name, Vec2 min, Vec2 max, GameObject* parent = nullptr) {
        GameObject& object = world().CreateObject(name);
        object.transform().SetParent(&(parent != nullptr ? *parent : *canvas).transform());
        auto& rect = object.AddComponent<engine::RectTransform>();
        // With anchors and pivot at the parent's minimum corner, the position is `min` itself and
        // the size is the plain difference. {100, 100} to {300, 300} gives position (100, 100) and
        // size 200 x 200. This matches screen pixels only while the parent starts at (0, 0), as
        // the parents used here do.
        rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0.0f);
        rect.anchoredPosition = min;
        rect.sizeDelta = max - min;
        return object;
    }

    engine::PointerInput& pointers() { return world().System<engine::PointerInput>(); }
    // Reads the two raw axes the joystick drives, as one vector. The values are those of the last
    // Step(), so a test steps before it looks.
    Vec2 Stick() { return {Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")}; }

    GameObject* canvas = nullptr;
};

// The stick is centred at (200, 200) and reaches full deflection 100 pixels away. A finger at
// (150, 250) is off by (-50, 50) and gives (-0.5, 0.5). Each axis is limited on its own: the
// corner (100, 100) gives (-1, -1), and (900, 150) gives 1 across while keeping -0.5 down.
TEST_F(TouchControls, JoystickDeflectsByTheFingersOffsetFromItsCentre) {
    auto& stick = Widget("Stick", {100, 100}, {300, 300}).AddComponent<engine::TouchJoystick>();
    struct Case {
        Vec2 finger;
        Vec2 axes;
    };
    const std::vector<Case> cases = {
        {{200, 200}, {0.0f, 0.0f}},   {{300, 200}, {1.0f, 0.0f}},  {{150, 250}, {-0.5f, 0.5f}},
        {{100, 100}, {-1.0f, -1.0f}}, {{900, 150}, {1.0f, -0.5f}},  // outside the rectangle: held
                                                                    // at the edge
    };
    // One press at the centre starts the hold, and the cases only drag that same finger, so
    // leaving the rectangle must not end it.
    pointers().PointerDown(1, {200, 200});
    for (const Case& c : cases) {
        pointers().PointerDrag(1, c.finger);
        Step();
        EXPECT_EQ(Stick(), c.axes) << "finger at " << c.finger.x << ", " << c.finger.y;
    }
    EXPECT_TRUE(stick.IsHeld());
    pointers().PointerUp(1, {900, 150});
    Step();
    EXPECT_EQ(Stick(), Vec2(0.0f));

    // This finger ends on the stick's right edge, where it would read (1, 0) if a drag alone could
    // take hold of the control.
    pointers().PointerDown(2, {400, 200});
    pointers().PointerDrag(2, {300, 200});
    Step();
    EXPECT_EQ(Stick(), Vec2(0.0f)) << "a finger that went down outside does not steer it";
}

// Takes a held joystick away in four ways and expects one frame to be enough to centre it and free
// the finger. Without that the character would go on walking with nothing left on the screen to
// stop it.
TEST_F(TouchControls, ControlReleasesWhenItStopsTakingTouches) {
    struct Case {
        const char* what;
        std::function<void(engine::CanvasGroup&, GameObject& panel, GameObject& stick)> change;
    };
    const std::vector<Case> cases = {
        {"group lets touches through",
         [](engine::CanvasGroup& g, GameObject&, GameObject&) { g.blocksRaycasts = false; }},
        {"group not interactable",
         [](engine::CanvasGroup& g, GameObject&, GameObject&) { g.interactable = false; }},
        {"panel deactivated",
         [](engine::CanvasGroup&, GameObject& p, GameObject&) { p.SetActive(false); }},
        {"control disabled",
         [](engine::CanvasGroup&, GameObject&, GameObject& s) {
             s.GetComponent<engine::TouchJoystick>()->SetEnabled(false);
         }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        GameObject& panel = Widget("Panel" + std::to_string(i), {0, 0}, {1000, 500});
        auto& group = panel.AddComponent<engine::CanvasGroup>();
        GameObject& stick = Widget("Stick", {100, 100}, {300, 300}, &panel);
        stick.AddComponent<engine::TouchJoystick>();
        // Each case uses a new finger, 1 to 4, because the finger of the case before is never
        // lifted.
        const int finger = static_cast<int>(i) + 1;
        // The upper right corner of the stick, so both axes read 1 and a release shows on both.
        pointers().PointerDown(finger, {300, 300});
        Step();
        ASSERT_EQ(Stick(), Vec2(1.0f));

        c.change(group, panel, stick);
        Step();
        EXPECT_EQ(Stick(), Vec2(0.0f));
        EXPECT_EQ(pointers().Holder(finger), nullptr);
        // The opposite corner would read (-1, -1) if the finger still had the stick.
        pointers().PointerDrag(finger, {100, 100});
        Step();
        EXPECT_EQ(Stick(), Vec2(0.0f)) << "the finger no longer steers it";
        world().Destroy(panel);
    }
}

// Keys from a device count only while a finger could reach the on-screen controls as well, so a
// panel that covers the controls also stops the keyboard. Each case goes through the same stages:
// reachable, out of reach, and reachable again.
TEST_F(TouchControls, KeysFeedTheGameOnlyWhileAFingerCouldReachAControl) {
    Input& input = world().System<Input>();
    // The keys need a device source of their own, since the gate holds back devices and lets
    // values set by code through.
    const Input::SourceId keys = input.NewDeviceSource();
    pointers();  // the world's pointers set the gate
    // Without any on-screen control nothing stands for the keys: they pass.
    input.SetRaw("Vertical", 1.0f, keys);
    Step();
    ASSERT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    input.SetRaw("Vertical", 0.0f, keys);

    struct Case {
        const char* what;
        /// Puts the controls out of a finger's reach (true) or back (false).
        std::function<void(GameObject& controls, GameObject& cover, bool away)> reach;
    };
    const std::vector<Case> cases = {
        {"a panel over the controls",
         [](GameObject&, GameObject& cover, bool away) { cover.SetActive(away); }},
        {"the controls' group stops touches",
         [](GameObject& controls, GameObject&, bool away) {
             controls.GetComponent<engine::CanvasGroup>()->interactable = !away;
         }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        GameObject& controls = Widget("Controls" + std::to_string(i), {0, 0}, {1000, 500});
        controls.AddComponent<engine::CanvasGroup>();
        Widget("Stick", {100, 100}, {300, 300}, &controls).AddComponent<engine::TouchJoystick>();
        Widget("Jump", {700, 100}, {800, 200}, &controls).AddComponent<engine::TouchButton>();
        // Made after the controls, the cover lies over them as the later sibling, and its Image is
        // what stops the touches. It starts inactive so that the controls can be reached at first.
        GameObject& cover = Widget("Cover" + std::to_string(i), {0, 0}, {1000, 500});
        cover.AddComponent<engine::Image>();
        cover.SetActive(false);
        input.SetRaw("Vertical", 1.0f, keys);
        input.Press("Jump", keys);
        Step();
        ASSERT_EQ(Input::GetAxisRaw("Vertical"), 1.0f) << "the controls can be reached";
        ASSERT_TRUE(Input::GetButton("Jump"));

        // Both keys are still held at this point. The gate must let go of them itself, and the
        // game sees an ordinary release, with GetButtonUp true in that frame.
        c.reach(controls, cover, true);
        Step();
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f) << "what the keys held is withdrawn";
        EXPECT_FALSE(Input::GetButton("Jump"));
        EXPECT_TRUE(Input::GetButtonUp("Jump"));
        input.SetRaw("Horizontal", -1.0f, keys);
        input.Press("Run", keys);
        Input::SetAxisRaw("Vertical", 0.5f);  // code and the bot are not devices
        Step();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f) << "keys pressed meanwhile are dropped";
        EXPECT_FALSE(Input::GetButton("Run"));
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.5f);
        // Set back to zero, so that the code's own value does not stand in for the keys in the
        // next case.
        Input::SetAxisRaw("Vertical", 0.0f);

        // Opening the gate does not replay what was pressed behind it: Horizontal was set to -1
        // meanwhile and still reads 0. Run needs a second Press, which then counts as a fresh one.
        c.reach(controls, cover, false);
        Step();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f) << "a key held through is pressed anew";
        input.Press("Run", keys);
        Step();
        EXPECT_TRUE(Input::GetButtonDown("Run"));
        // Clears what the keys still hold, Run among it, and steps once after the objects are
        // gone, so that the next case starts with nothing pressed.
        input.ClearSource(keys);
        world().Destroy(controls);
        world().Destroy(cover);
        Step();
    }
}

// Here the group lets touches through before the finger lands, so the stick never gets hold of it,
// unlike the case above where a hold is broken off. The touch at the corner would otherwise read
// (1, 1).
TEST_F(TouchControls, JoystickUnderAGroupThatLetsTouchesThroughReadsReleased) {
    GameObject& panel = Widget("Panel", {0, 0}, {1000, 500});
    panel.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    Widget("Stick", {100, 100}, {300, 300}, &panel).AddComponent<engine::TouchJoystick>();
    pointers().PointerDown(1, {300, 300});
    Step();
    EXPECT_EQ(pointers().Holder(1), nullptr);
    EXPECT_EQ(Stick(), Vec2(0.0f));
}

// The pad adds up all the drags of a frame and scales the sum. Across, 10 and 20 pixels make 30,
// times 0.1 is 3.0. Upwards, 5 and -5 cancel to 0. The stick gives a position that lasts, the pad
// a movement that is used up by one frame.
TEST_F(TouchControls, LookPadTurnsFingerMovementIntoOneFrameOfLookInput) {
    auto& pad = Widget("Look", {500, 0}, {1000, 500}).AddComponent<engine::TouchLookPad>();
    pad.sensitivity = 0.1f;
    auto& stick = Widget("Stick", {0, 0}, {200, 200}).AddComponent<engine::TouchJoystick>();

    pointers().PointerDown(1, {700, 250});
    pointers().PointerDown(2, {100, 100});  // a second finger steers at the same time
    pointers().PointerDrag(1, {710, 255});
    pointers().PointerDrag(1, {730, 250});
    pointers().PointerDrag(2, {200, 100});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
    EXPECT_EQ(Stick(), Vec2(1.0f, 0.0f));
    // Nothing has moved since the last frame, so the look axis falls back to 0, although both
    // fingers are still down and their controls still held.
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "a resting finger does not look";
    EXPECT_TRUE(pad.IsHeld());
    EXPECT_TRUE(stick.IsHeld());
}

// The button lies wholly inside the look pad, so a touch at (850, 100) hits both. On one canvas
// the later sibling wins, and a canvas with a different sorting order overrules the order of the
// siblings.
TEST_F(TouchControls, TopmostControlTakesThePointer) {
    struct Case {
        const char* what;
        bool buttonFirst;
        int buttonCanvasOrder;  // the button gets a canvas of its own when not 0
        bool buttonWins;
    };
    const std::vector<Case> cases = {
        {"later sibling", false, 0, true},
        {"earlier sibling", true, 0, false},
        {"earlier but on a higher canvas", true, 5, true},
        {"later but on a lower canvas", false, -5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& root = Widget("Root", {0, 0}, {1000, 500});
        GameObject* buttonParent = &root;
        if (c.buttonCanvasOrder != 0) {
            buttonParent = &Widget("Overlay", {0, 0}, {1000, 500}, &root);
            buttonParent->AddComponent<engine::Canvas>().sortingOrder = c.buttonCanvasOrder;
        }
        // Kept as a function so that the button can be made before or after the pad, as the case
        // asks, because the order of creation is the order of siblings.
        const auto addButton = [&] {
            return &Widget("Jump", {800, 50}, {900, 150}, buttonParent)
                        .AddComponent<engine::TouchButton>();
        };
        engine::TouchButton* button = c.buttonFirst ? addButton() : nullptr;
        auto& pad =
            Widget("Look", {500, 0}, {1000, 500}, &root).AddComponent<engine::TouchLookPad>();
        if (!c.buttonFirst) {
            button = addButton();
        }

        pointers().PointerDown(1, {850, 100});
        // The cast gives both branches a common pointer type, as a button and a pad are otherwise
        // unrelated to the conditional operator.
        engine::Component* expected = c.buttonWins ? static_cast<engine::Component*>(button) : &pad;
        EXPECT_EQ(pointers().Holder(1), expected);
        Step();
        EXPECT_EQ(Input::GetButtonDown("Jump"), c.buttonWins);
        // The finger is lifted and a frame run before the controls are destroyed, so that finger 1
        // is free for the next case.
        pointers().PointerUp(1, {850, 100});
        Step();
        world().Destroy(root);
    }
}

// Two fingers share one button. Lifting the first neither releases it nor counts as a new press,
// and only the second brings GetButtonUp. Sliding off the rectangle does not let go either.
TEST_F(TouchControls, ButtonHoldsItsNamedButtonUntilTheLastFingerLifts) {
    auto& run = Widget("Run", {800, 50}, {900, 150}).AddComponent<engine::TouchButton>();
    run.buttonName = "Run";
    pointers().PointerDown(1, {850, 100});
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Run"));
    pointers().PointerDown(2, {810, 60});
    pointers().PointerDrag(1, {10, 10});  // slides off, still holding
    pointers().PointerUp(1, {10, 10});
    Step();
    EXPECT_TRUE(Input::GetButton("Run"));
    EXPECT_FALSE(Input::GetButtonDown("Run"));
    pointers().PointerUp(2, {810, 60});
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Run"));
    EXPECT_FALSE(Input::GetButton("Run"));
}

}  // namespace
