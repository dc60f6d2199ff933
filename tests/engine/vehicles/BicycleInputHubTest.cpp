/*
 * Checks how the bicycle's forward and steering values follow the input axes and the on-screen
 * buttons. The tests set raw axes or press TouchButtons, step the world in fixed steps of 0.02 s,
 * and then read Forward and Steering from the hub. The first test covers change over time; the
 * second sets the ramp to zero and covers how the sources combine.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TouchButton.h"
#include "engine/vehicles/BicycleInputHub.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::BicycleInputHub;
using engine::Input;
using testing_support::WorldTest;

constexpr float kStep = 0.02f;  // one fixed step per frame

class BicycleHub : public WorldTest {};

TEST_F(BicycleHub, RampsTowardsTheAxesAndFallsBackWhenLetGo) {
    auto& hub = world().CreateObject("Bicycle").AddComponent<BicycleInputHub>();
    Input::SetAxisRaw("Vertical", 1.0f);
    Input::SetAxisRaw("Horizontal", -0.5f);
    Step(5, kStep);
    EXPECT_NEAR(hub.Forward(), 0.4f, 1e-4f) << "4 a second for 0.1 s";
    EXPECT_NEAR(hub.Steering(), -0.4f, 1e-4f);
    // Ten more steps would add 0.8 to the 0.4, but the value stops at its target of 1. Steering
    // stops at -0.5 in the same way.
    Step(10, kStep);
    EXPECT_FLOAT_EQ(hub.Forward(), 1.0f);
    EXPECT_FLOAT_EQ(hub.Steering(), -0.5f) << "held at the target, not beyond";

    Input::SetAxisRaw("Vertical", 0.0f);
    // Falling back uses the same rate: 0.1 s at 4 a second takes 0.4 off 1.0.
    Step(5, kStep);
    EXPECT_NEAR(hub.Forward(), 0.6f, 1e-4f);

    hub.ramp = 0.0f;
    Input::SetAxisRaw("Vertical", -1.0f);
    Step(1, kStep);
    EXPECT_FLOAT_EQ(hub.Forward(), -1.0f) << "no ramp: the target at once";

    // Both axes are still deflected here and no step follows, so disabling the hub has to clear
    // the two values itself.
    hub.SetEnabled(false);
    EXPECT_EQ(hub.Forward(), 0.0f) << "put away, the inputs rest";
    EXPECT_EQ(hub.Steering(), 0.0f);
}

TEST_F(BicycleHub, HeldButtonsCountAsFullDeflectionAndTheStrongestSourceWins) {
    engine::GameObject& controls = world().CreateObject("Controls");
    auto button = [&](const char* name) -> engine::TouchButton& {
        engine::GameObject& object = world().CreateObject(name);
        object.transform().SetParent(&controls.transform(), false);
        auto& b = object.AddComponent<engine::TouchButton>();
        b.buttonName = name;
        return b;
    };
    auto& pedal = button("Pedal");
    auto& back = button("Back");
    auto& left = button("Left");
    // Set before the hub wakes, as a scene file does, so that it defines their Input buttons.
    engine::GameObject& bicycle = world().CreateObject("Bicycle");
    // Kept inactive until its fields are filled in, because the hub reads the buttons' names when
    // it wakes. Waking it first would leave those names undefined, which the error check at the
    // end would catch.
    bicycle.SetActive(false);
    auto& hub = bicycle.AddComponent<BicycleInputHub>();
    hub.pedalButton = pedal;
    hub.backButton = back;
    hub.leftButton = left;
    hub.ramp = 0.0f;
    bicycle.SetActive(true);

    struct Case {
        bool pedal, back, left;
        float vertical;
        float forward, steering;
    };
    // Forward is pedal minus back, or the axis where that is stronger. In the last case the
    // button's 1 beats -0.3 by size, so the result is 1 and not 0.7.
    const Case cases[] = {
        {true, false, false, 0.0f, 1.0f, 0.0f},  {false, true, true, 0.0f, -1.0f, -1.0f},
        {true, true, false, 0.0f, 0.0f, 0.0f},    // both pedal buttons cancel out
        {false, false, false, 0.3f, 0.3f, 0.0f},  // the keyboard or stick alone
        {true, false, false, -0.3f, 1.0f, 0.0f},  // a slight stick does not weaken the button
    };
    for (const Case& c : cases) {
        engine::PointerEvent event;
        event.pointerId = 1;
        // The handlers are called directly, so the buttons need no rectangle or hit test. Buttons
        // that are not held are released each time, which clears what the previous case pressed.
        for (auto [b, held] : {std::pair{&pedal, c.pedal}, {&back, c.back}, {&left, c.left}}) {
            if (held) {
                b->OnPointerDown(event);
            } else {
                b->OnPointerUp(event);
            }
        }
        Input::SetAxisRaw("Vertical", c.vertical);
        Step(2, kStep);
        EXPECT_FLOAT_EQ(hub.Forward(), c.forward)
            << c.pedal << c.back << c.left << " vertical " << c.vertical;
        EXPECT_FLOAT_EQ(hub.Steering(), c.steering);
    }
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << "their Input names are defined";
}

}  // namespace
