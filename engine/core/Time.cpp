#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {
namespace {
TimeState& Clock() {
    return World::Current().time();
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
    Clock().timeScale = std::max(scale, 0.0f);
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
    Clock().maximumDeltaTime = seconds;
}
bool Time::inFixedTimeStep() {
    return Clock().inFixedStep;
}

}  // namespace engine
