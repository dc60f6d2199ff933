/*
 * Turns key transitions and mouse movement into values on the current world's Input. Follow must
 * name a world first, since until then OnKey and Look return without effect. OnKey updates a count
 * per game key, and the axes and buttons are derived from those counts.
 */
#include "engine/platform/KeyboardMouse.h"

#include <algorithm>

namespace engine {

bool KeyboardMouse::Follow(World& world) {
    if (world_ == &world) {
        return false;
    }
    world_ = &world;
    // Keys and mouse look get separate sources, so ReleaseAll can clear the keys without touching
    // the look deltas.
    keys_ = world.System<Input>().NewDeviceSource();
    look_ = world.System<Input>().NewDeviceSource();
    held_.fill(0);
    return true;
}

void KeyboardMouse::OnKey(GameKey key, bool down) {
    if (world_ == nullptr) {
        return;
    }
    int& count = held_[static_cast<std::size_t>(key)];
    const bool was = count > 0;
    // A release may arrive after ReleaseAll has zeroed the count. Unclamped it would give -1, and
    // the next press would only reach 0 and be lost.
    count = std::max(0, count + (down ? 1 : -1));
    const bool is = count > 0;
    Input& input = world_->System<Input>();
    switch (key) {
        case GameKey::Left:
        case GameKey::Right:
            // Opposite keys held together cancel: 1 - 1 gives 0.
            input.SetRaw("Horizontal",
                         static_cast<float>(Held(GameKey::Right) - Held(GameKey::Left)), keys_);
            break;
        case GameKey::Up:
        case GameKey::Down:
            input.SetRaw("Vertical", static_cast<float>(Held(GameKey::Up) - Held(GameKey::Down)),
                         keys_);
            break;
        case GameKey::Jump:
        case GameKey::Run:
        case GameKey::AdsTest:
            if (was != is) {
                const char* name = key == GameKey::Jump  ? "Jump"
                                   : key == GameKey::Run ? "Run"
                                                         : "Ads Test";
                if (is) {
                    input.Press(name, keys_);
                } else {
                    input.Release(name, keys_);
                }
            }
            break;
        case GameKey::Count:
            break;
    }
}

void KeyboardMouse::ReleaseAll() {
    if (world_ != nullptr) {
        world_->System<Input>().ClearSource(keys_);
    }
    held_.fill(0);
}

void KeyboardMouse::Look(Vec2 pixels) {
    if (world_ == nullptr) {
        return;
    }
    constexpr float kPerPixel = 0.1f;
    Input& input = world_->System<Input>();
    input.AddDelta("Mouse X", pixels.x * kPerPixel, look_);
    input.AddDelta("Mouse Y", -pixels.y * kPerPixel, look_);
}

}  // namespace engine
