/*
 * Repaints the built-in pictures and synthesises the built-in clips, then compares their sizes and
 * content hashes with two tables of recorded values. The tables drive the tests: each row names
 * one asset, the asset is fetched by that name, and its raw bytes go through one shared hash
 * function. Pictures need no world, while clips come from a world's asset catalogue, so their
 * tests use a world fixture. A hash mismatch says that some byte differs but not which one, so the
 * sizes are compared on their own as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Textures.h"
#include "engine/scene/AssetCatalogue.h"
#include "tests/support/TestWorld.h"

namespace {

/// FNV-1a over bytes, continuing from `hash`.
std::uint64_t Fnv(const void* bytes, size_t size, std::uint64_t hash = 14695981039346656037ull) {
    // Each byte is xored in before the multiplication, so the order of the bytes matters as well
    // as their values. From a hash of 1 and a byte of 3, the xor gives 2 and the product is
    // 2199023256422. Overflow is harmless, because unsigned arithmetic wraps modulo 2^64. A size
    // of zero returns `hash` as it was passed in.
    const auto* at = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ at[i]) * 1099511628211ull;
    }
    return hash;
}

struct Picture {
    const char* name;
    int width;
    int height;
    std::uint64_t pixels;
};

/// Every picture the program makes in code, with the hash of its pixels as they were painted
/// before the game's own pictures moved out of the engine. A changed hash is a changed picture.
const Picture kPictures[] = {
    {"Checker", 128, 128, 0xfb8a53cd1c0fa325ull},
    {"Tiles", 128, 128, 0x60eefa453ba11955ull},
    {"Bricks", 128, 128, 0xdf0fef375f2a7debull},
    {"Wood", 128, 128, 0x64b9a19ab597b858ull},
    {"Grass", 128, 128, 0xcc0400326941996cull},
    {"Gravel", 128, 128, 0x577607ccf8c21229ull},
    {"Fabric", 128, 128, 0xd079c74fe4a1e7c0ull},
    {"Soft Dot", 64, 64, 0xfb2b61675476d535ull},
    {"Ring", 64, 64, 0x5bc2c79b7d564335ull},
    {"Footprint", 64, 64, 0x932c6d41aa9dae6dull},
    {"Arrow", 64, 64, 0xeb917db364034505ull},
    {"Chevron", 64, 64, 0x611f47cf64c51f55ull},
    {"Stripes", 64, 64, 0x9909497f3f025b25ull},
    {"Star", 64, 64, 0xe3d7fcc8162e808dull},
    {"Coin", 64, 64, 0x1d975be6f9007725ull},
    {"Pause", 64, 64, 0x465cb7c9e7420245ull},
    {"Play", 64, 64, 0x91ead47307908095ull},
    {"Hand", 64, 64, 0xdc32b096f243573eull},
    {"Pointing Hand", 64, 64, 0xc2d6e888f135ef38ull},
    {"Info", 64, 64, 0xdc8bb561925426fdull},
    {"Check", 64, 64, 0x3e513afb30fac4f3ull},
    {"Dress", 64, 64, 0x150516958e5130fdull},
    {"Shirt", 64, 64, 0x78190ccd72211c9dull},
    {"Story House", 128, 128, 0x68459f2242251db7ull},
    {"Story Bicycle", 128, 128, 0x81575166668635e3ull},
    {"Story Tree", 128, 128, 0xce51ee98b075d6c1ull},
    {"Colouring Mango", 256, 256, 0xdfef9b56500bc7deull},
    {"Colouring Apple", 256, 256, 0x7c6caee6173cafbeull},
    {"Colouring Banana", 256, 256, 0x7035bd1489fc5459ull},
    {"Coloured Mango", 256, 256, 0x522d994feaded7f4ull},
    {"Coloured Apple", 256, 256, 0xcc27b1da56fd3d42ull},
    {"Coloured Banana", 256, 256, 0xfbbf1b9fcf9b5510ull},
    {"Lock", 64, 64, 0xb0a60b1cbc91ea7dull},
    {"Sound On", 64, 64, 0x0f2d8cf8d6fe0ca5ull},
    {"Sound Off", 64, 64, 0xf71f3b4426bda915ull},
    {"Level Bench", 128, 128, 0x0514cc66921ba869ull},
    {"Level Shop", 128, 128, 0xd33dd8e6413b41c4ull},
    {"Level Chat", 128, 128, 0x7304c1a5dad17d16ull},
    {"Level Car", 128, 128, 0x67441b03d7722eaaull},
    {"Level Parcel", 128, 128, 0x2f826898f726638dull},
    {"Level Party", 128, 128, 0xd790a00158e0e353ull},
};

TEST(PicturesAndSounds, EveryPictureIsPaintedAsItWasPixelForPixel) {
    for (const Picture& expected : kPictures) {
        SCOPED_TRACE(expected.name);
        const engine::Bitmap* picture = engine::BuiltinTexture(expected.name);
        // A null picture ends the whole test here, since the lines below dereference it.
        // Differences in size or hash only mark the row as failed and let the loop go on to the
        // next one.
        ASSERT_NE(picture, nullptr);
        // The hash covers the pixel bytes alone, so the same bytes laid out as 64 by 128 or 128 by
        // 64 would hash alike. These two checks catch that.
        EXPECT_EQ(picture->width, expected.width);
        EXPECT_EQ(picture->height, expected.height);
        EXPECT_EQ(Fnv(picture->rgba.data(), picture->rgba.size()), expected.pixels);
    }
    // The list of names is the list of pictures: none missing from it, none without a row here.
    std::vector<std::string_view> listed(engine::BuiltinTextureNames().begin(),
                                         engine::BuiltinTextureNames().end());
    std::vector<std::string_view> tabled;
    for (const Picture& picture : kPictures) {
        tabled.emplace_back(picture.name);
    }
    // Sorting both lists makes the comparison independent of their order. Duplicates still count:
    // a name held twice on one side and once on the other leaves the vectors unequal.
    std::ranges::sort(listed);
    std::ranges::sort(tabled);
    EXPECT_EQ(listed, tabled);
}

struct Sound {
    const char* name;
    // Counts floats, not bytes: the 1102 samples of ButtonClick are hashed as 1102 * sizeof(float)
    // bytes.
    size_t samples;
    std::uint64_t bits;
};

/// Every clip the program synthesises, with the hash of its samples' bits as they were made
/// before the game's own sounds moved out of the engine.
const Sound kSounds[] = {
    {"ButtonClick", 1102, 0x5eda37d7be217ea7ull},
    {"FootstepGround", 6615, 0x0423ed9c103234f9ull},
    {"FootstepWater", 11025, 0x3c6e9cc1fd76d43full},
    {"Splash", 30870, 0x15ba338799440230ull},
    {"Success", 34398, 0xffd566d227387665ull},
    {"CrayonScratch", 17640, 0x54a946545cfd65fcull},
    {"EngineHum", 22050, 0x311317fc7ddbe1cbull},
    {"TyreSqueal", 22050, 0x58eec871dfbcbd01ull},
};

using PicturesAndSoundsInAWorld = testing_support::WorldTest;

TEST_F(PicturesAndSoundsInAWorld, EveryClipIsSynthesisedAsItWasSampleForSample) {
    auto& catalogue = world().System<engine::AssetCatalogue>();
    for (const Sound& expected : kSounds) {
        SCOPED_TRACE(expected.name);
        const auto* clip = catalogue.Load<engine::AudioClip>(expected.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frequency, engine::AudioClip::kSampleRate);
        EXPECT_EQ(clip->samples.size(), expected.samples);
        // Hashing the bits is stricter than comparing the floats: 0.0 and -0.0 compare equal but
        // hash differently, so even a change in the last bit of one sample fails the row.
        EXPECT_EQ(Fnv(clip->samples.data(), clip->samples.size() * sizeof(float)), expected.bits);
    }
}

TEST_F(PicturesAndSoundsInAWorld, BuiltInClipsAreNamedAudibleAndTheSameOnEveryRun) {
    auto& catalogue = world().System<engine::AssetCatalogue>();
    for (const Sound& sound : kSounds) {
        const std::string name = sound.name;
        SCOPED_TRACE(name);
        // Scene files are checked before any world exists, with no file behind the name.
        const engine::Result<void> checked =
            engine::AssetCatalogue::Check(data.path(), name, typeid(engine::AudioClip));
        EXPECT_TRUE(checked.Ok()) << checked.Error();

        const engine::AudioClip* clip = catalogue.Load<engine::AudioClip>(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.01f);
        EXPECT_LT(clip->length(), 1.0f);
        float peak = 0.0f;
        for (float s : clip->samples) {
            // Finiteness is checked before the peak is updated, because std::max(peak, NaN)
            // returns `peak` and would let a NaN sample pass unnoticed.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        // The loudest sample of each clip must sit at 0.8, within 0.00001. An empty or silent clip
        // leaves the peak at 0 and fails here.
        EXPECT_NEAR(peak, 0.8f, 1e-5f);
    }
    EXPECT_NE(catalogue.Load<engine::AudioClip>("FootstepGround")->samples,
              catalogue.Load<engine::AudioClip>("FootstepWater")->samples);

    // Made again, in another world, it is the same sound.
    const std::vector<float> first = catalogue.Load<engine::AudioClip>("CrayonScratch")->samples;
    // `first` is a copy of the samples, so it can be compared after the world changes. The
    // catalogue is then asked for again through world(), because `catalogue` was taken from the
    // earlier world.
    MakeWorld();
    EXPECT_EQ(
        world().System<engine::AssetCatalogue>().Load<engine::AudioClip>("CrayonScratch")->samples,
        first);
}

}  // namespace
