/*
 * Opens a window and a GL renderer for tests and reports trouble as a skip or failure of the
 * running test, while the caller learns of it through an empty pointer.
 */
#include "tests/engine/render/gl/HiddenGlWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace testing_support {

std::unique_ptr<engine::Window> OpenHiddenGlWindow() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        // GTEST_SKIP and FAIL return void from the function they stand in, so a lambda holds them;
        // the null return has to follow separately.
        [] {
            GTEST_SKIP() << "needs a display (the test command runs the suite under xvfb-run)";
        }();
        return nullptr;
    }
    engine::WindowOptions options;
    options.hidden = true;
    auto window = engine::Window::Create(options);
    if (!window) {
        [&window] { FAIL() << window.Error(); }();
        return nullptr;
    }
    return std::move(window).Value();
}

HiddenGlRenderer OpenHiddenGlRenderer() {
    HiddenGlRenderer gl;
    gl.window = OpenHiddenGlWindow();
    if (gl.window == nullptr) {
        return gl;
    }
    auto made = engine::GlRenderer::Create();
    if (!made) {
        [&made] { FAIL() << made.Error(); }();
        return gl;
    }
    gl.renderer = std::move(made).Value();
    return gl;
}

}  // namespace testing_support
