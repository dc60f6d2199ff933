/*
 * Feeds the engine clock senseless input (scales, frame lengths and step settings that are
 * negative, infinite, not a number or far too large) and checks that it stays usable. Settings go
 * in through static Time calls, while step counts and times are read from the clock of the
 * fixture's world. Warnings are read back from the fixture's log, which is cleared just before
 * each call whose warning is judged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::WorldTest;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using TimeScale = WorldTest;

TEST_F(TimeScale, AbsurdScalesAreRefusedOrClampedWithAWarningNamingTheValue) {
    struct Case {
        float asked;
        float result;
        const char* warning;  ///< nullptr: no warning
    };
    const std::vector<Case> cases = {
        {2.5f, 2.5f, nullptr},
        {0.0f, 0.0f, nullptr},
        {100.0f, 100.0f, nullptr},
        {1e30f, 100.0f, "Time scale 1e+30 is above the maximum of 100; 100 is used."},
        {250.0f, 100.0f, "Time scale 250 is above the maximum of 100"},
        {-1.0f, 0.5f,
         "Time scale -1 refused: it must be a finite number of 0 or more; it stays 0.5."},
        {kNaN, 0.5f, "refused"},
        {kInf, 0.5f, "Time scale inf refused"},
        {-kInf, 0.5f, "Time scale -inf refused"},
    };
    world();
    for (const Case& c : cases) {
        // No accepted case ends at 0.5, so reading 0.5 back can only mean the request was refused
        // and the old scale kept. The log is cleared after this call so that a warning from an
        // earlier case cannot satisfy the current one.
        engine::Time::SetTimeScale(0.5f);
        log->Clear();
        engine::Time::SetTimeScale(c.asked);
        EXPECT_EQ(engine::Time::timeScale(), c.result) << c.asked;
        if (c.warning != nullptr) {
            EXPECT_TRUE(log->Contains(c.warning, engine::LogLevel::Warning)) << c.asked;
        } else {
            EXPECT_TRUE(log->Texts(engine::LogLevel::Warning).empty()) << c.asked;
        }
    }
}

TEST_F(TimeScale, EveryFrameEndsAndRunsAtMostTheLongestFramesWorthOfFixedSteps) {
    struct Case {
        float dt;
        float scale;
        std::uint64_t steps;  ///< fixed steps the frame runs
    };
    // 1/3 s of game time holds 16 steps of 0.02 s.
    const std::vector<Case> cases = {
        {1.0f / 60.0f, 1.0f, 0}, {0.02f, 1.0f, 1},   {0.1f, 1.0f, 5},    {1.0f / 60.0f, 100.0f, 16},
        {0.5f, 1.0f, 16},        {1e30f, 1.0f, 16},  {kInf, 100.0f, 16}, {kNaN, 1.0f, 0},
        {-kInf, 1.0f, 0},        {-1.0f, 100.0f, 0},
    };
    for (const Case& c : cases) {
        // The expected counts are totals from zero, so each case needs a new world and a clock
        // reference taken from that world.
        MakeWorld();
        engine::Time::SetTimeScale(c.scale);
        engine::TimeState& t = world().Clock();
        world().Tick(c.dt);
        EXPECT_EQ(t.fixedStepCount, c.steps) << c.dt << " x" << c.scale;
        EXPECT_TRUE(std::isfinite(t.time) && std::isfinite(t.fixedAccumulator))
            << c.dt << " x" << c.scale;
        // The dropped time is not owed: an ordinary frame afterwards runs at most one step.
        engine::Time::SetTimeScale(1.0f);
        // Exactly one step is due whatever remainder is left: after a 1/60 s frame, 0.0167 + 0.02
        // = 0.0367 s, which holds one step of 0.02 s but not two.
        const std::uint64_t before = t.fixedStepCount;
        world().Tick(0.02f);
        EXPECT_EQ(t.fixedStepCount - before, 1u) << c.dt << " x" << c.scale;
    }
}

TEST_F(TimeScale, FrameTimeLimitsRefuseWhatCouldStopTheClockOrFreezeAFrame) {
    world();
    const float longest = engine::Time::maximumDeltaTime();
    for (float bad : {0.0f, -1.0f, kNaN, kInf}) {
        log->Clear();
        engine::Time::SetMaximumDeltaTime(bad);
        EXPECT_EQ(engine::Time::maximumDeltaTime(), longest) << bad;
        EXPECT_TRUE(log->Contains("refused", engine::LogLevel::Warning)) << bad;
    }
    // A limit that is finite but too large is lowered to kLongestFrame, unlike the values above,
    // which leave the old limit standing.
    engine::Time::SetMaximumDeltaTime(1e9f);
    EXPECT_EQ(engine::Time::maximumDeltaTime(), engine::Time::kLongestFrame);
    const float fixed = engine::Time::fixedDeltaTime();
    engine::Time::SetFixedDeltaTime(kNaN);
    EXPECT_EQ(engine::Time::fixedDeltaTime(), fixed);
    // Only a positive result is required here, because a step of zero would never use up the
    // accumulated time.
    engine::Time::SetFixedDeltaTime(0.0f);
    EXPECT_GT(engine::Time::fixedDeltaTime(), 0.0f);
}

}  // namespace
