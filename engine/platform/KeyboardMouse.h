#pragma once

#include <array>
#include <cstddef>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace engine {

/// The keys the game reads, by what they stand for: WASD and the arrows move, Space jumps,
/// Shift runs, F9 shows a test ad.
enum class GameKey { Left, Right, Up, Down, Jump, Run, AdsTest, Count };

/// The keyboard's and the mouse's share of a world's Input, for every platform backend, each
/// under a source of its own. Key presses and releases become the "Horizontal" and "Vertical"
/// axes and the "Jump", "Run" and "Ads Test" buttons; two physical keys may stand for one game
/// key (A and Left), and each is counted, so releasing one of two held keys keeps the game key
/// held. Mouse moves that turn the camera become "Mouse X" and "Mouse Y". Both are device sources
/// of Input: they reach the game only while a finger could reach an on-screen control. Main
/// thread, before the world's next Tick.
class KeyboardMouse {
public:
    /// Feeds `world` from now on; when it is another world than before, under new sources, so
    /// that nothing held for the other world carries over. True when the world changed.
    bool Follow(World& world);
    /// A physical key standing for `key` went down or up.
    void OnKey(GameKey key, bool down);
    /// Releases every key (the window or page lost the focus, and releases go unreported).
    void ReleaseAll();
    /// The mouse moved by `pixels` (x right, y down) while turning the camera: as the on-screen
    /// look pad does, a tenth of the axis per pixel, for this frame.
    void Look(Vec2 pixels);

private:
    int Held(GameKey key) const { return held_[static_cast<std::size_t>(key)] > 0 ? 1 : 0; }

    World* world_ = nullptr;
    Input::SourceId keys_ = 0;
    Input::SourceId look_ = 0;
    std::array<int, static_cast<std::size_t>(GameKey::Count)> held_{};
};

}  // namespace engine
