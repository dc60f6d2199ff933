#pragma once

#include <cstdint>

namespace engine {

/// The clock of the current world. Frame times are in seconds. Inside a fixed step deltaTime
/// reads as the fixed step.
class Time {
public:
    /// Scaled time of this frame (the fixed step inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Scaled game time since the world started, at the beginning of this frame.
    static double time();
    static double unscaledTime();
    static float timeScale();
    /// 0 pauses game time: timed waits, fixed steps and fades stand still; frames go on.
    static void SetTimeScale(float scale);
    static std::uint64_t frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    /// Longest frame time the world will simulate; longer frames are cut to it.
    static float maximumDeltaTime();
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
