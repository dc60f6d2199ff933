#pragma once

#include <chrono>

#include "engine/core/World.h"

namespace engine {

/// Paces a world in real time: each RunFrame waits until the next frame is due at the world's
/// target frame rate (Time::targetFrameRate; 60 when it is not set) and then ticks the world
/// with the real time since the previous frame.
class FrameLoop {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameLoop(World& world);

    /// Waits for the frame's turn, then runs World::Tick. Returns the dt it ticked with.
    float RunFrame();

    /// The wait before the next frame and the dt to tick with, for a frame due at `due` when
    /// the previous one started at `previous` and it is `now`. Frames that fell behind by more
    /// than one interval do not try to catch up: the next one is due one interval after now.
    struct Step {
        Clock::duration wait{};
        float dt = 0.0f;
        Clock::time_point start;
        Clock::time_point nextDue;
    };
    static Step Plan(Clock::time_point previous, Clock::time_point due, Clock::time_point now,
                     Clock::duration interval);

private:
    World& world_;
    Clock::time_point previous_;
    Clock::time_point due_;
};

}  // namespace engine
