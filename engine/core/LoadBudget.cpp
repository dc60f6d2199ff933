/*
 * Meters loading work per frame: callers ask Left before a piece and report it with Spend, and
 * either call resets the counts once the world's frame number has changed.
 */
#include "engine/core/LoadBudget.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace engine {

LoadBudget::LoadBudget(World& world)
    : world_(world),
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
      sliced_(true)
#else
      sliced_(false)
#endif
{
}

void LoadBudget::SetLimits(const Limits& limits) {
    KORAVELLE_ASSERT(limits.unitsPerFrame > 0 && limits.secondsPerFrame >= 0.0,
                     "SetLimits() needs at least one unit a frame and a time of 0 or more");
    limits_ = limits;
}

void LoadBudget::Renew() {
    // A budget belongs to one frame: the first call of a new frame starts it afresh.
    if (const std::uint64_t frame = world_.Clock().frameCount; frame != frame_) {
        frame_ = frame;
        spent_ = 0;
        largest_ = 0;
        // The time limit runs from the first call in a frame, not from the frame's start.
        started_ = std::chrono::steady_clock::now();
    }
}

bool LoadBudget::Left() {
    Renew();
    if (spent_ == 0) {
        return true;
    }
    // The size of the coming piece is not considered: with a limit of 64 and 60 spent, a piece of
    // 10 still starts and brings the total to 70, which ends the slice.
    if (spent_ >= limits_.unitsPerFrame) {
        return false;
    }
    return limits_.secondsPerFrame <= 0.0 ||
           std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count() <
               limits_.secondsPerFrame;
}

void LoadBudget::Spend(int units) {
    Renew();
    spent_ += units;
    largest_ = std::max(largest_, units);
}

int LoadBudget::SpentThisFrame() {
    Renew();
    return spent_;
}

int LoadBudget::LargestPieceThisFrame() {
    Renew();
    return largest_;
}

}  // namespace engine
