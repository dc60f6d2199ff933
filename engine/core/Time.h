#pragma once

#include <cstdint>

namespace engine {

/// The clock of the current world. Frame times are in seconds. Inside a fixed step deltaTime
/// reads as the fixed step.
class Time {
public:
    /// The fastest the game clock may run; SetTimeScale clamps larger scales to it.
    static constexpr float kMaximumTimeScale = 100.0f;
    /// The longest frame SetMaximumDeltaTime accepts.
    static constexpr float kLongestFrame = 1.0f;

    /// Scaled time of this frame (the fixed step inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    /// At least 0.0001 s; a value that is not a finite number is refused with a warning.
    static void SetFixedDeltaTime(float seconds);
    /// Scaled game time since the world started, at the beginning of this frame.
    static double time();
    static double unscaledTime();
    static float timeScale();
    /// 0 pauses game time: timed waits, fixed steps and fades stand still; frames go on. A
    /// negative or non-finite scale is refused with a warning (the clock keeps its scale); one
    /// above kMaximumTimeScale is clamped to it, with a warning naming the value asked for.
    static void SetTimeScale(float scale);
    static std::uint64_t frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    /// Longest frame time the world will simulate; longer frames are cut to it. It also bounds
    /// the game time one frame's fixed steps may catch up (1/3 s unless changed: 16 steps of
    /// 0.02 s); scaled time beyond that is dropped, so a slow frame or a large time scale never
    /// makes the next frame slower still.
    static float maximumDeltaTime();
    /// Accepts (0, kLongestFrame] seconds: a larger value is clamped, a value that is not a
    /// positive finite number is refused, each with a warning.
    static void SetMaximumDeltaTime(float seconds);
    static bool inFixedTimeStep();
};

/// The numbers behind Time, held by the world.
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;
    float timeScale = 1.0f;
    std::uint64_t frameCount = 0;
    std::uint64_t fixedStepCount = 0;
    int targetFrameRate = -1;
    float maximumDeltaTime = 1.0f / 3.0f;
    bool inFixedStep = false;
};

}  // namespace engine
