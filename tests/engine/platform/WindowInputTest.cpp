/*
 * Drives the engine's input from SDL's side: mouse events are pushed into the queue and a virtual
 * gamepad's state is set, then the window pumps them into the world. Clicks reach a widget during
 * the pump itself, while axes and buttons are read after a further world step. Both tests need a
 * display, and the second also a virtual gamepad; without them they skip.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

// Mouse events pushed into the window's queue reach the widgets and the look axes.
class WindowInput : public testing_support::WorldTest {
protected:
    void SetUp() override {
        // An unset and an empty variable both count as no display. Skipping here also keeps the
        // test body from running, so it never meets a null window.
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            GTEST_SKIP() << "needs a display";
        }
        engine::WindowOptions options;
        options.width = 1280;
        options.height = 720;
        options.hidden = true;
        window = engine::Window::Create(options);
        ASSERT_NE(window, nullptr);
    }
    // Takes the event by value and stamps it with the hidden window's id, as if the click had
    // happened there.
    void Push(SDL_Event event) {
        event.button.windowID = SDL_GetWindowID(window->NativeWindow());
        SDL_PushEvent(&event);
    }
    void Button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }
    // The position is absolute, dx and dy are the movement since the last event, and state is the
    // mask of buttons held. SDL's y grows downwards, so a negative dy means up.
    void Motion(int x, int y, int dx, int dy, Uint32 state) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        event.motion.xrel = dx;
        event.motion.yrel = dy;
        event.motion.state = state;
        SDL_PushEvent(&event);
    }
    std::unique_ptr<engine::Window> window;
};

TEST_F(WindowInput, LeftClickPressesTheWidgetUnderItAndRightDragTurnsTheCamera) {
    engine::GameObject& object = world().CreateObject("Button");
    // Around the centre of a 1280 x 720 window this covers x 540 to 740 and y 310 to 410, so (640,
    // 360) and (650, 350) are inside and (20, 20) is not.
    object.AddComponent<engine::RectTransform>().sizeDelta = {200, 100};  // screen centre
    int clicks = 0;
    object.AddComponent<engine::Button>().onClick.AddListener([&clicks] { ++clicks; });

    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 650, 350);
    window->PumpEvents(world());
    EXPECT_EQ(clicks, 1);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 20);  // outside: no click
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 20);
    window->PumpEvents(world());
    EXPECT_EQ(clicks, 1);

    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100);
    Motion(130, 90, 30, -10, SDL_BUTTON_RMASK);
    window->PumpEvents(world());
    Step();
    EXPECT_GT(engine::Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_GT(engine::Input::GetAxis("Mouse Y"), 0.0f) << "moving up looks up";
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 130, 90);
    // The state mask is 0 now. The axis must read exactly zero, so neither this movement nor the
    // earlier drag may leave anything behind.
    Motion(200, 90, 70, 0, 0);
    window->PumpEvents(world());
    Step();
    EXPECT_EQ(engine::Input::GetAxis("Mouse X"), 0.0f)
        << "without the button the mouse only points";
}

TEST_F(WindowInput, GamepadSticksMoveAndLookAndItsButtonsJump) {
    // The hidden test window never has the focus; pads are heard without it here.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Declares SDL's full set of controller axes and buttons, so its constants can serve directly
    // as indices below.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        GTEST_SKIP() << "no virtual gamepad here: " << SDL_GetError();
    }
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    // Pumped before any stick moves, so that the window has dealt with the new device first.
    window->PumpEvents(world());  // the pad arrives

    // SDL reports a stick pushed forward as negative, while the engine's Vertical axis is expected
    // at +1, so the sign flips on the way.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed forward
    // About 0.49 of full deflection (16000 / 32767).
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 16000);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    window->PumpEvents(world());
    Step();
    EXPECT_FLOAT_EQ(engine::Input::GetAxisRaw("Vertical"), 1.0f);
    EXPECT_GT(engine::Input::GetAxis("Mouse X"), 0.4f);
    EXPECT_TRUE(engine::Input::GetButtonDown("Jump"));

    // About 0.06 of full deflection, which must read as exactly zero and not as a slow creep.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 2000);  // inside the dead zone
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    window->PumpEvents(world());
    Step();
    EXPECT_EQ(engine::Input::GetAxisRaw("Vertical"), 0.0f);
    EXPECT_FALSE(engine::Input::GetButton("Jump"));
    // Closes the handle before removing the device, so later tests don't find this pad attached.
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
}

}  // namespace
