/*
 * Checks the arithmetic that schedules a frame, passing made-up time points to FrameLoop::Plan so
 * that no test has to sleep.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/platform/FrameLoop.h"

namespace {

using engine::FrameLoop;
using Ms = std::chrono::milliseconds;

TEST(FrameLoop, WaitsForTheDueFrameAndDropsTheBacklogOfAFrameThatRanLong) {
    struct Case {
        const char* name;
        int due, now;  // milliseconds after the previous frame started
        int wait, nextDue;
    };
    // With 16 ms frames, starting at 20 keeps the next due time at 16 + 16 = 32, a shorter gap
    // that catches up. Starting at 50 is 34 late, so the schedule restarts at 50 + 16 = 66.
    const std::vector<Case> cases = {
        {"early: waits until due", 16, 10, 6, 32},
        {"on time", 16, 16, 0, 32},
        {"a little late: keeps the schedule", 16, 20, 0, 32},
        {"more than a frame late: starts a new schedule", 16, 50, 0, 66},
    };
    const FrameLoop::Clock::time_point previous{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameLoop::Step step =
            FrameLoop::Plan(previous, previous + Ms(c.due), previous + Ms(c.now), Ms(16));
        EXPECT_EQ(step.wait, Ms(c.wait));
        EXPECT_EQ(step.start, previous + Ms(c.now + c.wait));
        EXPECT_NEAR(step.dt, (c.now + c.wait) / 1000.0f, 1e-6f);
        EXPECT_EQ(step.nextDue, previous + Ms(c.nextDue));
    }
}

}  // namespace
