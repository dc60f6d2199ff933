#include "engine/platform/FrameLoop.h"

#include <thread>

namespace engine {

FrameLoop::FrameLoop(World& world) : world_(world), previous_(Clock::now()), due_(previous_) {
}

FrameLoop::Step FrameLoop::Plan(Clock::time_point previous, Clock::time_point due,
                                Clock::time_point now, Clock::duration interval) {
    Step step;
    step.wait = due > now ? due - now : Clock::duration::zero();
    step.start = now + step.wait;
    step.dt = std::chrono::duration<float>(step.start - previous).count();
    // A frame that started late moves the schedule on, so one slow frame is not followed by a
    // burst of fast ones.
    step.nextDue = step.start - due > interval ? step.start + interval : due + interval;
    return step;
}

float FrameLoop::RunFrame() {
    const int rate = world_.Clock().targetFrameRate > 0 ? world_.Clock().targetFrameRate : 60;
    const auto interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
#ifdef __EMSCRIPTEN__
    // The browser calls each frame when the display is ready for the next: there is nothing to
    // wait for, and a wait would spin, as a page without threads cannot sleep.
    const Clock::time_point now = Clock::now();
    const Step step = Plan(previous_, now, now, interval);
#else
    const Step step = Plan(previous_, due_, Clock::now(), interval);
#endif
    if (step.wait > Clock::duration::zero()) {
        std::this_thread::sleep_until(step.start);
    }
    previous_ = step.start;
    due_ = step.nextDue;
    world_.Tick(step.dt);
    return step.dt;
}

}  // namespace engine
