// The first moments of every level, drawn and held against a checked-in picture, so that a level
// that renders black, empty, or with the camera inside a wall fails. `scripts/gallery
// --update-references` draws the pictures anew (on purpose, after the scenes changed): it runs
// these tests with KORAVELLE_UPDATE_REFERENCES set, which writes the pictures instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/input/Screen.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/GlRenderer.h"
#include "tests/engine/render/gl/HiddenGlWindow.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/ShippedLevel.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;
/// Frames after the level's first, as a player sees it settle: the camera in place, the HUD in.
constexpr int kStartFrames = 60;
// How far a level's start may drift from its picture before it counts as broken: software
// renderers differ in a few edge pixels, a scene that lost its camera or its light in most.
constexpr float kMostMeanDifference = 0.06f;
constexpr float kLeastSimilarity = 0.7f;

std::filesystem::path ReferencePath(int level) {
    return std::filesystem::path(KORAVELLE_SOURCE_DIR) / "tests" / "references" /
           ("level-" + std::to_string(level) + "-start.png");
}

class LevelStartPicture : public testing_support::ShippedLevelTest,
                          public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        if (!testing_support::ShippedMissionLevels().contains(GetParam())) {
            GTEST_SKIP() << "level " << GetParam() << " has no mission yet";
        }
        window = testing_support::OpenHiddenGlWindow();
        if (window == nullptr) {
            return;
        }
        auto made = engine::GlRenderer::Create();
        ASSERT_TRUE(made.Ok()) << made.Error();
        renderer = std::move(made).Value();
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
};

TEST_P(LevelStartPicture, LooksAsItsReferencePicture) {
    if (renderer == nullptr) {
        return;
    }
    world().System<engine::Screen>().SetSize(engine::Vec2(kWidth, kHeight));
    OpenShippedLevel(GetParam(), kStartFrames);
    renderer->Render(world().System<engine::RenderScene>().Collect());
    const engine::Bitmap picture = renderer->ReadPixels();
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);

    const testing_support::Brightness brightness = testing_support::BrightnessOf(picture);
    EXPECT_GT(brightness.mean, 0.1f) << "the level starts dark";
    EXPECT_GT(brightness.variance, 0.002f) << "the level starts on a flat picture";

    const std::filesystem::path reference = ReferencePath(GetParam());
    if (std::getenv("KORAVELLE_UPDATE_REFERENCES") != nullptr) {
        std::filesystem::create_directories(reference.parent_path());
        const auto written = picture.WritePng(reference);
        ASSERT_TRUE(written.Ok()) << written.Error();
        return;
    }
    const auto read = engine::Bitmap::ReadPng(reference);
    ASSERT_TRUE(read.Ok()) << read.Error()
                           << " (scripts/gallery --update-references draws the references)";
    const engine::Bitmap& expected = read.Value();
    const float difference = testing_support::MeanDifference(picture, expected);
    const float similarity = testing_support::StructuralSimilarity(picture, expected);
    EXPECT_LT(difference, kMostMeanDifference) << "similarity " << similarity;
    EXPECT_GT(similarity, kLeastSimilarity) << "mean difference " << difference;
    if (HasFailure()) {
        const std::filesystem::path seen =
            std::filesystem::temp_directory_path() /
            ("koravelle-level-" + std::to_string(GetParam()) + "-start.png");
        if (picture.WritePng(seen).Ok()) {
            ADD_FAILURE() << "what the level showed is in " << seen;
        }
    }
}

TEST(LevelStartPictureMeasures, TellABrokenStartFromAGoodOne) {
    const auto read = engine::Bitmap::ReadPng(ReferencePath(0));
    ASSERT_TRUE(read.Ok()) << read.Error();
    const engine::Bitmap& good = read.Value();
    EXPECT_EQ(testing_support::MeanDifference(good, good), 0.0f);
    EXPECT_NEAR(testing_support::StructuralSimilarity(good, good), 1.0f, 1e-4f);

    auto filled = [&](std::uint8_t grey) {
        engine::Bitmap flat = good;
        for (size_t i = 0; i < flat.rgba.size(); i += 4) {
            flat.rgba[i] = flat.rgba[i + 1] = flat.rgba[i + 2] = grey;
        }
        return flat;
    };
    engine::Bitmap mirrored = good;  // the camera turned round: another view of the same place
    for (int y = 0; y < good.height; ++y) {
        for (int x = 0; x < good.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                mirrored.rgba[(y * good.width + x) * 4 + c] =
                    good.rgba[(y * good.width + good.width - 1 - x) * 4 + c];
            }
        }
    }
    struct Case {
        const char* what;
        engine::Bitmap picture;
    };
    for (const Case& c : {Case{"black", filled(0)}, Case{"a wall seen from inside", filled(140)},
                          Case{"another view", mirrored}}) {
        SCOPED_TRACE(c.what);
        const bool passes =
            testing_support::MeanDifference(c.picture, good) < kMostMeanDifference &&
            testing_support::StructuralSimilarity(c.picture, good) > kLeastSimilarity;
        EXPECT_FALSE(passes);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelStartPicture, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& level) {
                             return "Level" + std::to_string(level.param);
                         });

}  // namespace
