#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/ResolutionScaler.h"

namespace {

constexpr float kBudget = 1.0f / 60.0f;

/// Feeds `frames` frames whose work takes `costAtFull` seconds at full scale and shrinks with
/// the pixel count, as filling pixels does.
float RunFrames(engine::ResolutionScaler& scaler, float costAtFull, int frames) {
    for (int i = 0; i < frames; ++i) {
        const float s = scaler.Scale();
        scaler.Update(costAtFull * s * s);
    }
    return scaler.Scale();
}

TEST(ResolutionScaler, SlowFramesLowerTheScaleUntilTheyFitAndFastOnesRaiseItBack) {
    engine::ResolutionScaler scaler(kBudget);
    EXPECT_EQ(scaler.Scale(), 1.0f);
    // Twice the budget at full scale: about 1/sqrt(2) of each side fits.
    const float settled = RunFrames(scaler, 2.0f * kBudget, 600);
    EXPECT_LT(settled, 0.72f);
    EXPECT_GT(settled, 0.55f);
    EXPECT_LT(2.0f * kBudget * settled * settled, kBudget) << "the frames fit the budget";

    // The load goes: back to full sharpness, in steps.
    EXPECT_EQ(RunFrames(scaler, 0.2f * kBudget, 600), 1.0f);
}

TEST(ResolutionScaler, StaysWithinItsBoundsAndHoldsAfterAChange) {
    engine::ResolutionScaler scaler(kBudget, 0.5f, 1.0f);
    EXPECT_EQ(RunFrames(scaler, 10.0f * kBudget, 600), 0.5f) << "never below the floor";

    using Scaler = engine::ResolutionScaler;
    engine::ResolutionScaler held(kBudget);
    // The first frames do not count, and the ones after them fill the first hold.
    for (int i = 0; i <= 2 * Scaler::kHoldFrames; ++i) {
        held.Update(3.0f * kBudget);
    }
    const float lowered = held.Scale();
    ASSERT_LT(lowered, 1.0f);
    for (int i = 0; i < Scaler::kSettleFrames + Scaler::kHoldFrames; ++i) {
        EXPECT_EQ(held.Update(0.0f), lowered) << "frame " << i << " of the hold";
    }
    EXPECT_GT(held.Update(0.0f), lowered);
}

TEST(ResolutionScaler, ALoweringThatDoesNotMakeFramesQuickerIsTakenBack) {
    // Most of the frame does not depend on the pixels: 95 % of the budget whatever the scale.
    engine::ResolutionScaler scaler(kBudget);
    auto cost = [&] { return kBudget * (0.95f + 0.2f * scaler.Scale() * scaler.Scale()); };
    float lowest = 1.0f;
    int frame = 0;
    for (; frame < 1000 && (lowest == 1.0f || scaler.Scale() < 1.0f); ++frame) {
        scaler.Update(cost());
        lowest = std::min(lowest, scaler.Scale());
    }
    EXPECT_LT(lowest, 1.0f) << "it tried";
    ASSERT_EQ(scaler.Scale(), 1.0f) << "and went back to full sharpness";
    int lowered = 0;
    for (int i = 0; i < engine::ResolutionScaler::kRetryFrames - 1; ++i) {
        lowered += scaler.Update(cost()) < 1.0f;
    }
    EXPECT_EQ(lowered, 0) << "without trying again for a while";
}

TEST(ResolutionScaler, TheFirstFramesDoNotCount) {
    engine::ResolutionScaler scaler(kBudget);
    scaler.Update(20.0f * kBudget);  // a first frame that compiles every shader
    for (int i = 0; i < 300; ++i) {
        scaler.Update(0.7f * kBudget);
    }
    EXPECT_EQ(scaler.Scale(), 1.0f);
}

TEST(ResolutionScaler, FramesWithinTheBudgetOrBrokenReadingsChangeNothing) {
    engine::ResolutionScaler scaler(kBudget);
    RunFrames(scaler, 2.0f * kBudget, 200);
    const float scale = scaler.Scale();
    // Frames that use 70 % of the budget: neither too slow nor idle enough to sharpen.
    for (int i = 0; i < 300; ++i) {
        scaler.Update(0.7f * kBudget);
    }
    EXPECT_EQ(scaler.Scale(), scale);
    EXPECT_EQ(scaler.Update(std::numeric_limits<float>::quiet_NaN()), scale);
    EXPECT_EQ(scaler.Update(-1.0f), scale);
    EXPECT_EQ(scaler.Update(std::numeric_limits<float>::infinity()), scale);
}

}  // namespace
