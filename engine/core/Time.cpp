/*
 * Gives static access to the clock numbers held by the current world. Each call looks the world up
 * again, so nothing is cached here and a change of current world takes effect at once. The setters
 * for steps, scale and maximum frame time check their input before storing it, because the stored
 * values are returned as they are.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
TimeState& Clock() {
    return World::Current().Clock();
}

// Stream formatting keeps the warnings short: 0.5 prints as "0.5", where std::to_string would give
// "0.500000".
std::string Text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
}  // namespace

float Time::deltaTime() {
    const TimeState& t = Clock();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return Clock().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return Clock().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // NaN has to be caught here: std::max(NaN, 1e-4f) compares false and would return the NaN.
    // Zero and negative steps are not refused but raised to 0.0001 s.
    if (!std::isfinite(seconds)) {
        Log::Warning("Fixed time step " + Text(seconds) + " refused: it must be a finite number.");
        return;
    }
    Clock().fixedDeltaTime = std::max(seconds, 1e-4f);
}
double Time::time() {
    return Clock().time;
}
double Time::unscaledTime() {
    return Clock().unscaledTime;
}
float Time::timeScale() {
    return Clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    TimeState& t = Clock();
    // The finite test is needed besides the sign test, since NaN < 0 is false. Returning here
    // leaves the earlier scale in force, which the warning reports.
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Warning("Time scale " + Text(scale) +
                     " refused: it must be a finite number of 0 or more; it stays " +
                     Text(t.timeScale) + ".");
        return;
    }
    if (scale > kMaximumTimeScale) {
        Log::Warning("Time scale " + Text(scale) + " is above the maximum of " +
                     Text(kMaximumTimeScale) + "; " + Text(kMaximumTimeScale) + " is used.");
        scale = kMaximumTimeScale;
    }
    t.timeScale = scale;
}
std::uint64_t Time::frameCount() {
    return Clock().frameCount;
}
int Time::targetFrameRate() {
    return Clock().targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    Clock().targetFrameRate = framesPerSecond;
}
float Time::maximumDeltaTime() {
    return Clock().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    // Zero is refused too, unlike in SetTimeScale, where it means a pause. A value such as 5
    // passes this test and is then cut to kLongestFrame, 1 s.
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        Log::Warning("Maximum frame time " + Text(seconds) +
                     " refused: it must be a positive finite number of seconds.");
        return;
    }
    if (seconds > kLongestFrame) {
        Log::Warning("Maximum frame time " + Text(seconds) + " is above " + Text(kLongestFrame) +
                     " s; " + Text(kLongestFrame) + " s is used.");
        seconds = kLongestFrame;
    }
    Clock().maximumDeltaTime = seconds;
}
bool Time::inFixedTimeStep() {
    return Clock().inFixedStep;
}

}  // namespace engine
