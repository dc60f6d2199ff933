/*
 * Goes through the built-in clips and checks that each resolves by name, in the static
 * AssetCatalogue::Check as well as in a world's catalogue, and holds a short, finite sound with a
 * fixed peak. The names here follow the order of BuiltIns(), so a clip added, removed or moved
 * there needs the same change here.
 */
#include "engine/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/AssetCatalogue.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::WorldTest;

using AudioClipSynth = WorldTest;

TEST_F(AudioClipSynth, BuiltInClipsAreNamedAudibleAndTheSameOnEveryRun) {
    const std::vector<std::string> names = {"ButtonClick", "FootstepGround", "FootstepWater",
                                            "Splash",      "Success",        "CrayonScratch",
                                            "EngineHum",   "TyreSqueal"};
    // Asserted, as the loop indexes BuiltIns() by the length of names.
    ASSERT_EQ(engine::ClipSynth::BuiltIns().size(), names.size());
    auto& catalogue = world().System<engine::AssetCatalogue>();
    for (size_t i = 0; i < names.size(); ++i) {
        const engine::ClipSynth::BuiltIn& builtIn = engine::ClipSynth::BuiltIns()[i];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(builtIn.name, names[i]);
        // Scene files are checked before any world exists, with no file behind the name.
        EXPECT_EQ(engine::AssetCatalogue::Check(data.path(), names[i], typeid(engine::AudioClip)),
                  std::nullopt);

        const engine::AudioClip* clip = catalogue.Load<engine::AudioClip>(names[i]);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frequency, engine::AudioClip::kSampleRate);
        EXPECT_GT(clip->length(), 0.01f);
        EXPECT_LT(clip->length(), 1.0f);
        float peak = 0.0f;
        for (float s : clip->samples) {
            // Checked before the peak, because std::max(peak, NaN) returns peak and would hide the
            // bad sample.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_NEAR(peak, 0.8f, 1e-5f);
        // Compared without tolerance, so noise in a clip has to repeat exactly.
        EXPECT_EQ(clip->samples, builtIn.make()) << "made again, it is the same sound";
    }
    EXPECT_NE(catalogue.Load<engine::AudioClip>("FootstepGround")->samples,
              catalogue.Load<engine::AudioClip>("FootstepWater")->samples);
}

}  // namespace
