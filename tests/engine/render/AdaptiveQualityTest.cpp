#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/AdaptiveQuality.h"

namespace {

constexpr float kBudget = 1.0f / 60.0f;

/// What the quality was after a frame that changed it.
struct Change {
    int step;
    float scale;
};

/// Feeds `frames` frames whose work is `pixelCost` at full resolution, shrinking with the pixel
/// count, plus `shadowCost[step]` for the shadow step in use; returns every change it saw.
std::vector<Change> RunFrames(engine::AdaptiveQuality& quality, float pixelCost,
                              const std::vector<float>& shadowCost, int frames) {
    std::vector<Change> changes;
    for (int i = 0; i < frames; ++i) {
        const int step = quality.ShadowStep();
        const float scale = quality.ResolutionScale();
        quality.Update(pixelCost * scale * scale + shadowCost[static_cast<std::size_t>(step)]);
        if (quality.ShadowStep() != step || quality.ResolutionScale() != scale) {
            changes.push_back({quality.ShadowStep(), quality.ResolutionScale()});
        }
    }
    return changes;
}

const std::vector<float> kShadowCost{0.5f * kBudget, 0.4f * kBudget, 0.3f * kBudget, 0.2f * kBudget,
                                     0.0f};

TEST(AdaptiveQuality, SlowFramesTakeEveryShadowStepInOrderBeforeTheResolution) {
    engine::AdaptiveQuality quality(kBudget);
    EXPECT_EQ(quality.ShadowStep(), 0);
    EXPECT_EQ(quality.Shadows(), engine::AdaptiveQuality::kShadowSteps[0]);
    EXPECT_TRUE(quality.Shadows().on);

    // Half again the budget with the shadows off: they go, then the resolution.
    const std::vector<Change> down = RunFrames(quality, 1.5f * kBudget, kShadowCost, 3000);
    ASSERT_GE(down.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(down[static_cast<std::size_t>(i)].step, i + 1);
        EXPECT_EQ(down[static_cast<std::size_t>(i)].scale, 1.0f) << "full resolution meanwhile";
    }
    for (std::size_t i = 4; i < down.size(); ++i) {
        EXPECT_EQ(down[i].step, 4) << "the shadows stay off while the resolution is lowered";
    }
    EXPECT_FALSE(quality.Shadows().on);
    const float scale = quality.ResolutionScale();
    EXPECT_LT(scale, 1.0f);
    EXPECT_LT(1.5f * kBudget * scale * scale, kBudget) << "the frames fit the budget";

    // The load goes: the full resolution comes back first, then each shadow step in turn.
    const std::vector<Change> up = RunFrames(quality, 0.05f * kBudget, kShadowCost, 3000);
    ASSERT_FALSE(up.empty());
    bool shadowsBack = false;
    int lastStep = 4;
    for (const Change& change : up) {
        if (change.step != lastStep) {
            EXPECT_EQ(change.step, lastStep - 1) << "one step at a time";
            EXPECT_EQ(change.scale, 1.0f) << "shadows come back only at full resolution";
            lastStep = change.step;
            shadowsBack = true;
        } else {
            EXPECT_FALSE(shadowsBack) << "the resolution went down again";
        }
    }
    EXPECT_EQ(quality.ShadowStep(), 0);
    EXPECT_EQ(quality.ResolutionScale(), 1.0f);
}

TEST(AdaptiveQuality, EachShadowStepDoesLessWorkThanTheOneBefore) {
    const auto& steps = engine::AdaptiveQuality::kShadowSteps;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::ShadowQuality& a = steps[i - 1];
        const engine::ShadowQuality& b = steps[i];
        EXPECT_TRUE(b.distance <= a.distance && b.mapSize <= a.mapSize && (a.soft || !b.soft) &&
                    (a.on || !b.on));
        EXPECT_NE(a, b);
    }
    EXPECT_FALSE(steps.back().on);
}

TEST(AdaptiveQuality, FramesWithinTheBudgetOrBrokenReadingsChangeNothing) {
    engine::AdaptiveQuality quality(kBudget);
    EXPECT_TRUE(RunFrames(quality, 0.3f * kBudget, kShadowCost, 2000).empty());
    for (const float broken :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        for (int i = 0; i < 200; ++i) {
            quality.Update(broken);
        }
    }
    EXPECT_EQ(quality.ShadowStep(), 0);
    EXPECT_EQ(quality.ResolutionScale(), 1.0f);
}

TEST(AdaptiveQuality, OneHitchAmongQuickFramesChangesNothing) {
    // A level loading holds one frame up for seconds; the frames around it are quick.
    engine::AdaptiveQuality quality(kBudget);
    EXPECT_TRUE(RunFrames(quality, 0.7f * kBudget, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 300).empty());
    quality.Update(2.0f);
    EXPECT_TRUE(RunFrames(quality, 0.7f * kBudget, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 300).empty());
    EXPECT_EQ(quality.ShadowStep(), 0);
    EXPECT_EQ(quality.ResolutionScale(), 1.0f);
}

}  // namespace
