// The browser's window: the page's canvas with a WebGL2 context, fed by the page's touch, mouse
// and keyboard events through emscripten's HTML5 interface. Events arrive between frames, while
// the page has the thread; they are kept in order and handed to the world by PumpEvents.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/KeyboardMouse.h"
#include "engine/platform/Window.h"
#include "engine/ui/PointerInput.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";

bool KeyOf(std::string_view code, GameKey& key) {
    struct Binding {
        std::string_view code;
        GameKey key;
    };
    static constexpr Binding kBindings[] = {
        {"KeyA", GameKey::Left},        {"ArrowLeft", GameKey::Left}, {"KeyD", GameKey::Right},
        {"ArrowRight", GameKey::Right}, {"KeyW", GameKey::Up},        {"ArrowUp", GameKey::Up},
        {"KeyS", GameKey::Down},        {"ArrowDown", GameKey::Down}, {"Space", GameKey::Jump},
        {"ShiftLeft", GameKey::Run},    {"ShiftRight", GameKey::Run}, {"F9", GameKey::AdsTest},
    };
    for (const Binding& binding : kBindings) {
        if (binding.code == code) {
            key = binding.key;
            return true;
        }
    }
    return false;
}

/// The button shortcut a key stands for (see PointerInput::PressShortcut), or nullptr.
const char* ShortcutOf(std::string_view code) {
    if (code == "Escape") {
        return "Cancel";
    }
    if (code == "Enter" || code == "NumpadEnter") {
        return "Submit";
    }
    return nullptr;
}

// Asks for the whole page in full screen; allowed only while a touch or click is handled.
// clang-format off
EM_JS(void, RequestFullscreen, (), {
    const page = document.documentElement;
    if (!document.fullscreenElement && page.requestFullscreen) {
        page.requestFullscreen({navigationUI : "hide"}).catch(() => {});
    }
});
// clang-format on

/// One event of the page, as PumpEvents hands it on.
struct PageEvent {
    enum class Kind { PointerDown, PointerDrag, PointerUp, Look, Key, Blur };
    Kind kind = Kind::Blur;
    PointerId pointer = 0;
    Vec2 at;  // CSS pixels from the canvas's top-left; for Look, the movement
    GameKey key = GameKey::Count;
    const char* shortcut = nullptr;
    bool down = false;
};

}  // namespace

struct Window::State {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    Vec2 cssSize;
    Vec2 drawable;
    bool touched = false;  // full screen is asked for at the first touch
    bool looking = false;  // the right mouse button is held: mouse moves turn the camera
    std::vector<PageEvent> events;
    KeyboardMouse keyboardMouse;

    ~State() {
        emscripten_set_touchstart_callback(kCanvas, nullptr, false, nullptr);
        emscripten_set_touchmove_callback(kCanvas, nullptr, false, nullptr);
        emscripten_set_touchend_callback(kCanvas, nullptr, false, nullptr);
        emscripten_set_touchcancel_callback(kCanvas, nullptr, false, nullptr);
        emscripten_set_mousedown_callback(kCanvas, nullptr, false, nullptr);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, false, nullptr);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, false,
                                          nullptr);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, false, nullptr);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, false, nullptr);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
        if (context != 0) {
            emscripten_webgl_destroy_context(context);
        }
    }

    /// Follows the page: the canvas's backing store is its CSS size times the device pixel
    /// ratio, so that a rotated phone or a zoomed page draws at the screen's own resolution.
    /// True when the size changed.
    bool FollowPage() {
        double width = 0.0;
        double height = 0.0;
        emscripten_get_element_css_size(kCanvas, &width, &height);
        const double ratio = emscripten_get_device_pixel_ratio();
        const Vec2 css(static_cast<float>(width), static_cast<float>(height));
        const Vec2 pixels(std::max(1.0f, std::round(css.x * static_cast<float>(ratio))),
                          std::max(1.0f, std::round(css.y * static_cast<float>(ratio))));
        if (css == cssSize && pixels == drawable) {
            return false;
        }
        cssSize = css;
        drawable = pixels;
        emscripten_set_canvas_element_size(kCanvas, static_cast<int>(pixels.x),
                                           static_cast<int>(pixels.y));
        return true;
    }

    /// CSS pixels from the canvas's top-left to drawable pixels from the bottom-left.
    Vec2 ToScreen(Vec2 css) const {
        const float sx = cssSize.x > 0.0f ? drawable.x / cssSize.x : 1.0f;
        const float sy = cssSize.y > 0.0f ? drawable.y / cssSize.y : 1.0f;
        return {css.x * sx, drawable.y - css.y * sy};
    }

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
        auto& s = *static_cast<State*>(self);
        const PageEvent::Kind kind =
            type == EMSCRIPTEN_EVENT_TOUCHSTART  ? PageEvent::Kind::PointerDown
            : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? PageEvent::Kind::PointerDrag
                                                 : PageEvent::Kind::PointerUp;
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& touch = event->touches[i];
            if (touch.isChanged == 0) {
                continue;
            }
            PageEvent e{.kind = kind};
            // Touch identifiers are small numbers; pointer ids 1 and up stand for them, 0 for
            // the mouse.
            e.pointer = 1 + static_cast<PointerId>(touch.identifier & 0x3FFFFFFF);
            e.at = Vec2(static_cast<float>(touch.targetX), static_cast<float>(touch.targetY));
            s.events.push_back(e);
        }
        if (type == EMSCRIPTEN_EVENT_TOUCHEND && !s.touched) {
            s.touched = true;
            RequestFullscreen();
        }
        // The page neither scrolls nor zooms, and no mouse events are made up from the touch.
        return EM_TRUE;
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
        auto& s = *static_cast<State*>(self);
        const Vec2 at(static_cast<float>(event->targetX), static_cast<float>(event->targetY));
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
            const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
            if (event->button == 0) {
                s.events.push_back(
                    {.kind = down ? PageEvent::Kind::PointerDown : PageEvent::Kind::PointerUp,
                     .at = at});
            } else if (event->button == 2) {
                s.looking = down;
            }
            return down ? EM_TRUE : EM_FALSE;
        }
        if ((event->buttons & 1) != 0) {
            s.events.push_back({.kind = PageEvent::Kind::PointerDrag, .at = at});
        }
        if (s.looking) {
            s.events.push_back({.kind = PageEvent::Kind::Look,
                                .at = Vec2(static_cast<float>(event->movementX),
                                           static_cast<float>(event->movementY))});
        }
        return EM_FALSE;
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
        auto& s = *static_cast<State*>(self);
        if (event->repeat != 0) {
            return EM_TRUE;
        }
        const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
        PageEvent e{.kind = PageEvent::Kind::Key};
        e.down = down;
        const bool known = KeyOf(event->code, e.key);
        if (down) {
            e.shortcut = ShortcutOf(event->code);
        }
        if (known || e.shortcut != nullptr) {
            s.events.push_back(e);
            return EM_TRUE;  // the page does not scroll on Space or the arrows
        }
        return EM_FALSE;
    }

    static EM_BOOL OnBlur(int /*type*/, const EmscriptenFocusEvent* /*event*/, void* self) {
        static_cast<State*>(self)->events.push_back({.kind = PageEvent::Kind::Blur});
        return EM_FALSE;
    }

    void Listen() {
        emscripten_set_touchstart_callback(kCanvas, this, false, &OnTouch);
        emscripten_set_touchmove_callback(kCanvas, this, false, &OnTouch);
        emscripten_set_touchend_callback(kCanvas, this, false, &OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, false, &OnTouch);
        emscripten_set_mousedown_callback(kCanvas, this, false, &OnMouse);
        // Releases and drags are followed outside the canvas too, as a window's are.
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, &OnMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, &OnMouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, &OnKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, &OnKey);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &OnBlur);
    }
};

Result<std::unique_ptr<Window>> Window::Create(const WindowOptions& /*options*/) {
    auto state = std::make_unique<State>();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // The renderer draws offscreen and copies the frame to the canvas, which a multisampled or
    // translucent canvas would refuse or blend with the page.
    attributes.antialias = EM_FALSE;
    attributes.alpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    state->context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (state->context <= 0) {
        return Error("Cannot open a window: this browser gives the page no WebGL2 context");
    }
    emscripten_webgl_make_context_current(state->context);
    state->FollowPage();
    state->Listen();
    return std::unique_ptr<Window>(new Window(std::move(state)));
}

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {
}
Window::~Window() = default;

Vec2 Window::DrawableSize() const {
    return state_->drawable;
}

void Window::SwapBuffers() {
    // The browser shows the canvas when the frame's callback returns.
}

PumpResult Window::PumpEvents(World& world) {
    State& s = *state_;
    if (s.keyboardMouse.Follow(world)) {
        s.looking = false;
    }
    auto& pointers = world.System<PointerInput>();
    for (const PageEvent& e : s.events) {
        switch (e.kind) {
            case PageEvent::Kind::PointerDown:
                pointers.PointerDown(e.pointer, s.ToScreen(e.at));
                break;
            case PageEvent::Kind::PointerDrag:
                pointers.PointerDrag(e.pointer, s.ToScreen(e.at));
                break;
            case PageEvent::Kind::PointerUp:
                pointers.PointerUp(e.pointer, s.ToScreen(e.at));
                break;
            case PageEvent::Kind::Look:
                s.keyboardMouse.Look(e.at);
                break;
            case PageEvent::Kind::Key:
                if (e.key != GameKey::Count) {
                    s.keyboardMouse.OnKey(e.key, e.down);
                }
                if (e.shortcut != nullptr) {
                    pointers.PressShortcut(e.shortcut);
                }
                break;
            case PageEvent::Kind::Blur:
                // Keys released while another window has the focus are never reported.
                s.keyboardMouse.ReleaseAll();
                s.looking = false;
                break;
        }
    }
    s.events.clear();
    PumpResult result;
    if (s.FollowPage()) {
        result.resized = true;
        world.System<Screen>().SetSize(s.drawable);
    }
    return result;
}

}  // namespace engine
