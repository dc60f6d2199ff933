#pragma once

#include <memory>

#include "engine/platform/Window.h"
#include "engine/render/gl/GlRenderer.h"

namespace testing_support {

/// A hidden window whose GL context is current, for tests that draw. Without a display it marks
/// the test skipped, and when the window cannot be made it fails the test; both return nullptr,
/// and a SetUp that gets nullptr returns at once so that the test's body does not run.
std::unique_ptr<engine::Window> OpenHiddenGlWindow();

/// A hidden window and a renderer for its context.
struct HiddenGlRenderer {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
};

/// Opens a hidden window as OpenHiddenGlWindow does and makes a renderer for it, failing the
/// test when the renderer cannot be made; `renderer` is empty whenever the test must not go on.
HiddenGlRenderer OpenHiddenGlRenderer();

}  // namespace testing_support
