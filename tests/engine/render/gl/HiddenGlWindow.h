#pragma once

#include <memory>

#include "engine/platform/Window.h"

namespace testing_support {

/// A hidden window whose GL context is current, for tests that draw. Without a display it marks
/// the test skipped, and when the window cannot be made it fails the test; both return nullptr,
/// and a SetUp that gets nullptr returns at once so that the test's body does not run.
std::unique_ptr<engine::Window> OpenHiddenGlWindow();

}  // namespace testing_support
