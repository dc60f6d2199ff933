#pragma once

#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {

/// The size of the screen (the window, or the headless frame) that a world draws to, in pixels.
/// The platform layer sets it when the window opens or changes size; headless worlds and tests
/// start at 1280 x 720. Screen points count from the bottom-left corner.
class Screen final : public WorldSystem {
public:
    explicit Screen(World& /*world*/) {}

    Vec2 Size() const { return size_; }
    float Width() const { return size_.x; }
    float Height() const { return size_.y; }
    /// Sizes below one pixel are raised to one, so aspect ratios never divide by zero.
    void SetSize(Vec2 pixels) { size_ = glm::max(pixels, Vec2(1.0f)); }

private:
    Vec2 size_{1280.0f, 720.0f};
};

}  // namespace engine
