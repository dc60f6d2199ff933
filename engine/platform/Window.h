#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

#ifndef __EMSCRIPTEN__
struct SDL_Window;
union SDL_Event;
#endif

namespace engine {

struct WindowOptions {
    std::string title = "Koravelle";
    int width = 1280;
    int height = 720;
    /// Fills the desktop instead of opening a window of width x height.
    bool fullscreen = false;
    /// Never shown: for rendering offscreen (screenshots) on a display.
    bool hidden = false;
};

/// What one PumpEvents call saw.
struct PumpResult {
    /// The player closed the window (or the desktop asked the program to quit).
    bool quit = false;
    /// The drawable size changed; the world's Screen already has the new size.
    bool resized = false;
};

/// A desktop window with an OpenGL 3.3 core context, current on the thread that created it.
/// One window at a time: the video system starts with it and stops when it closes.
///
/// In the browser the window is the page's canvas with a WebGL2 (OpenGL ES 3.0) context: it
/// fills the page, follows its size, rotation and device pixel ratio, takes several fingers at
/// once and asks for full screen at the first touch (engine/platform/web/Window.cpp).
class Window {
public:
    /// Opens the window; the reason instead when there is no display or no 3.3 core context to
    /// be had.
    static Result<std::unique_ptr<Window>> Create(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size of the drawable area in pixels (larger than the window size on high-density
    /// screens).
    Vec2 DrawableSize() const;
    /// Shows what was drawn since the last swap.
    void SwapBuffers();

    /// Handles the events that arrived since the last call, on the main thread before the
    /// world's next Tick: size changes go to the world's Screen, keys to its Input (WASD and
    /// the arrows to "Horizontal"/"Vertical", Space to "Jump", Shift to "Run") under a source
    /// of the keyboard's own; the left mouse button and fingers press, drag and release the
    /// on-screen widgets through PointerInput; moving the mouse with the right button held
    /// turns the camera through "Mouse X" and "Mouse Y"; a gamepad's left stick moves, its
    /// right stick looks, A jumps and B or X toggles running.
    PumpResult PumpEvents(World& world);

#ifndef __EMSCRIPTEN__
    /// Sees every event first; an event it returns true for goes no further (an overlay that
    /// has the mouse or the keyboard, say).
    void SetEventFilter(std::function<bool(const SDL_Event&)> filter);

    /// The platform window and its GL context, for tools that draw into it.
    SDL_Window* NativeWindow() const;
    void* GlContext() const;
#endif

private:
    struct State;
#ifndef __EMSCRIPTEN__
    Vec2 ToScreen(int x, int y) const;
    void OnMouse(World& world, const SDL_Event& event);
    void OnFinger(World& world, const SDL_Event& event);
    void OnGamepad(World& world, const SDL_Event& event);
#endif
    explicit Window(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace engine
