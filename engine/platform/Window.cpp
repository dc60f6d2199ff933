/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into input for a world.
 * PumpEvents drains the event queue and hands each event to the key, mouse, finger or gamepad
 * path, which ends in the world's Input or PointerInput. Pointer positions are converted on the
 * way to drawable pixels counted from the bottom-left. The native handles, the open controllers
 * and the input state live in one State object, whose destructor also cleans up after a Create
 * that fails halfway.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/KeyboardMouse.h"
#include "engine/platform/StartupAllocations.h"
#include "engine/ui/PointerInput.h"

namespace engine {
namespace {

// Matches scancodes, which name a key's physical position, so the movement keys stay in the same
// place on other keyboard layouts. On false, `key` is left as it was.
bool KeyOf(SDL_Scancode code, GameKey& key) {
    switch (code) {
        case SDL_SCANCODE_A:
        case SDL_SCANCODE_LEFT:
            key = GameKey::Left;
            return true;
        case SDL_SCANCODE_D:
        case SDL_SCANCODE_RIGHT:
            key = GameKey::Right;
            return true;
        case SDL_SCANCODE_W:
        case SDL_SCANCODE_UP:
            key = GameKey::Up;
            return true;
        case SDL_SCANCODE_S:
        case SDL_SCANCODE_DOWN:
            key = GameKey::Down;
            return true;
        case SDL_SCANCODE_SPACE:
            key = GameKey::Jump;
            return true;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            key = GameKey::Run;
            return true;
        case SDL_SCANCODE_F9:
            key = GameKey::AdsTest;
            return true;
        default:
            return false;
    }
}

/// The button shortcut a key stands for (see PointerInput::PressShortcut), or nullptr.
const char* ShortcutOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
            return "Cancel";
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return "Submit";
        default:
            return nullptr;
    }
}

}  // namespace

struct Window::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    KeyboardMouse keyboardMouse;
    std::function<bool(const SDL_Event&)> filter;
    // One source shared by all pads; PumpEvents replaces it when the world changes.
    Input::SourceId gamepad = 0;
    std::vector<SDL_GameController*> controllers;
    bool looking = false;  // the right button is held: mouse moves turn the camera

    // Tears down in reverse order of creation: controllers before their subsystem, the context
    // before its window, and the window before the video system. The null checks matter when
    // Create fails before the window or the context exists.
    ~State() {
        for (SDL_GameController* controller : controllers) {
            SDL_GameControllerClose(controller);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Result<std::unique_ptr<Window>> Window::Create(const WindowOptions& options) {
    // Copies SDL's message into the error while the return value is built, which happens before
    // the State destructor makes further SDL calls that could replace the message.
    auto fail = [](const std::string& why) { return Error("Cannot open a window: " + why); };
    const StartupAllocations startup;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail(SDL_GetError());
    }
    // A gamepad is optional: without the subsystem the game plays with keys and the mouse.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        // Lets controller events arrive through SDL_PollEvent, where PumpEvents picks them up.
        SDL_GameControllerEventState(SDL_ENABLE);
    }
    // Made only once video has started, because its destructor stops video. From here on, a
    // failing return undoes what was opened so far.
    auto state = std::make_unique<State>();
    // The attributes must be set before SDL_CreateWindow, since the window's pixel format is
    // chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    state->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, options.width), std::max(1, options.height), flags);
    if (state->window == nullptr) {
        return fail(SDL_GetError());
    }
    state->context = SDL_GL_CreateContext(state->window);
    if (state->context == nullptr) {
        return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    }
    // The swap interval belongs to the current context, so the context has to be made current
    // first.
    SDL_GL_MakeCurrent(state->window, state->context);
    // The frame loop paces frames itself; waiting for the display here would add to that.
    SDL_GL_SetSwapInterval(0);
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<Window>(new Window(std::move(state)));
}

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {
}
// Defaulted here rather than in the header, because destroying the unique_ptr needs the complete
// State type.
Window::~Window() = default;

Vec2 Window::DrawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(state_->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(state_->window);
}

// Example: with a 1280x720 window and a 2560x1440 drawable both scales are 2, so the point (100,
// 50) becomes (200, 1440 - 100) = (200, 1340). A window size of zero falls back to a scale of 1
// instead of dividing by zero.
Vec2 Window::ToScreen(int x, int y) const {
    // Window points from the top-left to drawable pixels from the bottom-left.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(state_->window, &width, &height);
    const Vec2 drawable = DrawableSize();
    const float sx = width > 0 ? drawable.x / static_cast<float>(width) : 1.0f;
    const float sy = height > 0 ? drawable.y / static_cast<float>(height) : 1.0f;
    return {static_cast<float>(x) * sx, drawable.y - static_cast<float>(y) * sy};
}

void Window::OnMouse(World& world, const SDL_Event& event) {
    State& s = *state_;
    // Touches also arrive as mouse events on some systems; the finger events serve them.
    if ((event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which) ==
        SDL_TOUCH_MOUSEID) {
        return;
    }
    auto& pointers = world.System<PointerInput>();
    constexpr PointerId kMouse = 0;
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (event.button.button == SDL_BUTTON_LEFT) {
            const Vec2 at = ToScreen(event.button.x, event.button.y);
            down ? pointers.PointerDown(kMouse, at) : pointers.PointerUp(kMouse, at);
        } else if (event.button.button == SDL_BUTTON_RIGHT) {
            // Only the state is kept here; later motion events read it to decide whether to turn
            // the camera.
            s.looking = down;
        }
        return;
    }
    // Motion without the left button is not passed on as a drag. With both buttons held, one
    // motion event both drags and looks.
    if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
        pointers.PointerDrag(kMouse, ToScreen(event.motion.x, event.motion.y));
    }
    if (s.looking) {
        // Looking uses the relative motion in window points, not the scaled position that the drag
        // above uses.
        s.keyboardMouse.Look(
            Vec2(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)));
    }
}

void Window::OnFinger(World& world, const SDL_Event& event) {
    const Vec2 drawable = DrawableSize();
    // SDL gives finger positions as fractions of the window from the top-left, so no window size
    // is needed. On a 1000x800 drawable, (0.25, 0.25) becomes (250, 600).
    const Vec2 at(event.tfinger.x * drawable.x, (1.0f - event.tfinger.y) * drawable.y);
    // Finger ids are large numbers; pointer ids 1 and up stand for them, 0 for the mouse.
    const PointerId id = 1 + static_cast<PointerId>(event.tfinger.fingerId & 0x3FFFFFFF);
    auto& pointers = world.System<PointerInput>();
    if (event.type == SDL_FINGERDOWN) {
        pointers.PointerDown(id, at);
    } else if (event.type == SDL_FINGERUP) {
        pointers.PointerUp(id, at);
    } else {
        pointers.PointerDrag(id, at);
    }
}

void Window::OnGamepad(World& world, const SDL_Event& event) {
    State& s = *state_;
    Input& input = world.System<Input>();
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, as SDL_GameControllerOpen expects. SDL also sends
            // this event for pads that were already connected at startup, so Create need not look
            // for them.
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
                s.controllers.push_back(controller);
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            // On removal `which` is an instance id instead, so each open controller is asked for
            // its own. The match is closed inside the predicate, before its pointer leaves the
            // list.
            std::erase_if(s.controllers, [&event](SDL_GameController* controller) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) !=
                    event.cdevice.which) {
                    return false;
                }
                SDL_GameControllerClose(controller);
                return true;
            });
            input.ClearSource(s.gamepad);  // nothing stays held by a pad that is gone
            return;
        case SDL_CONTROLLERAXISMOTION: {
            // Sticks report -32768 to 32767, down and right positive; a small dead zone keeps a
            // resting stick from creeping.
            float value = static_cast<float>(event.caxis.value) / 32767.0f;
            // A reading of 3277 gives about 0.1 and becomes 0, while -32768 gives slightly less
            // than -1 and is clamped. Values past the dead zone are not rescaled, so the output
            // jumps from 0 to 0.15 at its edge.
            value = std::abs(value) < 0.15f ? 0.0f : std::clamp(value, -1.0f, 1.0f);
            switch (event.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    input.SetRaw("Horizontal", value, s.gamepad);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    // Negated because SDL counts down as positive, while "Vertical" is positive
                    // for up, as with the keys.
                    input.SetRaw("Vertical", -value, s.gamepad);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    // A stick reports the position it is held at, not a movement, so its value is
                    // set, where KeyboardMouse::Look adds deltas.
                    input.SetRaw("Mouse X", value, s.gamepad);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    input.SetRaw("Mouse Y", -value, s.gamepad);
                    break;
                default:
                    break;
            }
            return;
        }
        // PumpEvents sends only five event types here, so what remains is a button going down or
        // up. Buttons without a name below are ignored.
        default: {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            const char* name = nullptr;
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                name = "Jump";
            } else if (event.cbutton.button == SDL_CONTROLLER_BUTTON_X ||
                       event.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
                name = "Run";
            }
            if (name != nullptr) {
                down ? input.Press(name, s.gamepad) : input.Release(name, s.gamepad);
            }
            return;
        }
    }
}

// Replaces the previous filter; an empty function turns filtering off, since PumpEvents tests it
// before calling.
void Window::SetEventFilter(std::function<bool(const SDL_Event&)> filter) {
    state_->filter = std::move(filter);
}

SDL_Window* Window::NativeWindow() const {
    return state_->window;
}

void* Window::GlContext() const {
    return state_->context;
}

PumpResult Window::PumpEvents(World& world) {
    State& s = *state_;
    // Done before the first event is polled, so that everything handled below goes to sources
    // belonging to this world.
    if (s.keyboardMouse.Follow(world)) {
        // Keys held while another world was fed do not carry over.
        s.gamepad = world.System<Input>().NewDeviceSource();
        s.looking = false;
    }
    PumpResult result;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // SDL_QUIT bypasses the filter, so a filter that consumes everything cannot keep the
        // program from being asked to quit.
        if (s.filter && event.type != SDL_QUIT && s.filter(event)) {
            continue;
        }
        switch (event.type) {
            case SDL_QUIT:
                result.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    result.quit = true;
                } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // Only noted here; the Screen is updated once after the loop, however many
                    // size events a drag of the window's edge queued.
                    result.resized = true;
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Keys released while another window has the focus are never reported.
                    s.keyboardMouse.ReleaseAll();
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                GameKey key{};
                // The system repeats key-down events while a key is held. Counting them would
                // raise the held count with no matching releases, and the key would stay down
                // after it was let go.
                if (event.key.repeat == 0 && KeyOf(event.key.keysym.scancode, key)) {
                    s.keyboardMouse.OnKey(key, event.type == SDL_KEYDOWN);
                }
                // Shortcuts fire once, on the first press; their release has no effect.
                if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
                    if (const char* shortcut = ShortcutOf(event.key.keysym.scancode)) {
                        world.System<PointerInput>().PressShortcut(shortcut);
                    }
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
                OnMouse(world, event);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                OnFinger(world, event);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERAXISMOTION:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                OnGamepad(world, event);
                break;
            default:
                break;
        }
    }
    if (result.resized) {
        // Reads the size after the queue is empty, so the world's next Tick sees the latest one.
        world.System<Screen>().SetSize(DrawableSize());
    }
    return result;
}

}  // namespace engine
