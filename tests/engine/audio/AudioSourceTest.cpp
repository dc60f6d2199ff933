/*
 * Checks how AudioSource turns clips into sound by rendering a few frames and comparing them with
 * sums worked out by hand. A source has one voice for its clip, which isPlaying reports on, and
 * further voices for one-shots; the tests cover how these mix, run out, pause, give way at the
 * voice limit and fall silent when the source is switched off. Clips are only a few samples long,
 * so single frames can be compared.
 */
#include "engine/audio/AudioSource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "tests/engine/audio/AudioFixture.h"

namespace {

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FloatNear;
using testing::Pointwise;
using testing_support::AudioTest;

using AudioSource = AudioTest;

constexpr float kTolerance = 1e-6f;

TEST_F(AudioSource, OneShotsPlayOverTheClipWithoutReplacingIt) {
    engine::AudioClip& music = Clip("Music", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f});
    engine::AudioClip& bell = Clip("Bell", {0.2f, -0.2f, 0.2f});
    engine::AudioClip& knock = Clip("Knock", {-0.4f, 0.4f});
    engine::AudioSource& source = Source();
    source.clip = music;
    source.volume = 0.5f;
    source.Play();
    // The bell is heard at 0.25, source volume 0.5 times scale 0.5, and the knock, given no scale,
    // at 0.5. The first frame is 0.05 + 0.05 - 0.2 = -0.1.
    source.PlayOneShot(&bell, 0.5f);
    source.PlayOneShot(&knock);

    // Each voice adds sample * source volume * its scale; one-shots end with their clips.
    const std::vector<float> expected = {
        0.5f * 0.1f + 0.25f * 0.2f + 0.5f * -0.4f,
        0.5f * 0.2f + 0.25f * -0.2f + 0.5f * 0.4f,
        0.5f * 0.3f + 0.25f * 0.2f,
        0.5f * 0.4f,
        0.5f * 0.5f,
        0.5f * 0.6f,
    };
    const std::vector<float> mix = Render(6);
    EXPECT_THAT(Left(mix), Pointwise(FloatNear(kTolerance), expected));
    EXPECT_THAT(Right(mix), Pointwise(FloatNear(kTolerance), expected));
    EXPECT_EQ(source.clip.Get(), &music);
}

TEST_F(AudioSource, DesignersPlayOneShotsByName) {
    engine::AudioClip& bell = Clip("Bell", {0.5f, 0.5f});
    engine::AudioSource& source = Source();
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    const engine::EventArgument argument = engine::Ref<engine::Object>(&bell);
    // The method is looked up by name and argument together, so the one found has to accept an
    // object reference.
    const engine::MethodInfo* method = type->FindMethod("PlayOneShot", argument);
    ASSERT_NE(method, nullptr);

    method->invoke(source, argument);

    EXPECT_THAT(Left(Render(3)), ElementsAre(0.5f, 0.5f, 0.0f));
    EXPECT_FALSE(source.isPlaying()) << "a one-shot is not the source's clip";
}

TEST_F(AudioSource, ANewOneShotBeyondTheVoiceLimitReplacesTheOldest) {
    engine::AudioSource& source = Source();
    source.clip = Clip("Drone", std::vector<float>(4, 0.1f));
    source.Play();
    source.PlayOneShot(Clip("Old", std::vector<float>(4, 0.2f)));
    engine::AudioClip& tiny = Clip("Tiny", std::vector<float>(4, 0.001f));
    // Together with the drone and "Old" this starts two voices more than the limit. The drone is
    // the oldest of all but is no one-shot, so it has to stay. Had "Old" survived in place of a
    // "Tiny", the sum would be 0.199 too high.
    for (size_t i = 0; i < engine::AudioSystem::kMaxVoices; ++i) {
        source.PlayOneShot(tiny);
    }
    // The drone and the newest kMaxVoices - 1 one-shots: "Old" and the first "Tiny" made room.
    const float expected = 0.1f + static_cast<float>(engine::AudioSystem::kMaxVoices - 1) * 0.001f;
    // The tolerance is wider than elsewhere because adding many small samples gathers rounding
    // error.
    EXPECT_THAT(Left(Render(2)), Each(FloatNear(expected, 1e-5f)));
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSource, ClipEndsAndFreesItsVoiceUnlessItLoops) {
    engine::AudioClip& clip = Clip("Beep", {0.1f, 0.2f, 0.3f});
    engine::AudioSource& once = Source();
    once.clip = clip;
    once.Play();
    EXPECT_TRUE(once.isPlaying());
    EXPECT_THAT(Left(Render(5)), ElementsAre(0.1f, 0.2f, 0.3f, 0.0f, 0.0f));
    EXPECT_FALSE(once.isPlaying());
    EXPECT_THAT(Render(4), Each(0.0f)) << "nothing is heard after the clip's length";

    // A second source shares the clip, and its voice starts from the first sample with a place of
    // its own.
    engine::AudioSource& looping = Source();
    looping.clip = clip;
    looping.loop = true;
    looping.Play();
    EXPECT_THAT(Left(Render(7)), ElementsAre(0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f));
    EXPECT_TRUE(looping.isPlaying());
    // Seven frames of a three-sample loop end one sample into the third round, so time() is one
    // sample long.
    EXPECT_NEAR(looping.time(), 1.0f / engine::AudioClip::kSampleRate, kTolerance);
}

TEST_F(AudioSource, PitchAndClipRateSetThePlaybackSpeed) {
    struct Case {
        float pitch;
        int frequency;
        std::vector<float> heard;
    };
    const int rate = engine::AudioClip::kSampleRate;
    // Each frame moves pitch * clip rate / mixer rate samples onward. A step of 2 reads samples 0
    // and 2 and is then past the end; a step of 0.5 reads halfway points, such as 0.05 between 0.0
    // and 0.1.
    const std::vector<Case> cases = {
        {1.0f, rate, {0.0f, 0.1f, 0.2f, 0.3f, 0.0f}},
        {2.0f, rate, {0.0f, 0.2f, 0.0f, 0.0f, 0.0f}},
        {0.5f, rate, {0.0f, 0.05f, 0.1f, 0.15f, 0.2f}},
        {1.0f, rate / 2, {0.0f, 0.05f, 0.1f, 0.15f, 0.2f}},  // resampled up: interpolated
        {2.0f, rate / 2, {0.0f, 0.1f, 0.2f, 0.3f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + ", " + std::to_string(c.frequency) +
                     " Hz");
        // Every case needs a new world: at half speed the ramp is not over after five frames and
        // would sound into the next case.
        MakeWorld();
        engine::AudioSource& source = Source();
        source.clip = Clip("Ramp", {0.0f, 0.1f, 0.2f, 0.3f}, c.frequency);
        source.pitch = c.pitch;
        source.Play();
        EXPECT_THAT(Left(Render(5)), Pointwise(FloatNear(kTolerance), c.heard));
    }
}

TEST_F(AudioSource, PauseHoldsThePlaceAndUnPauseGoesOn) {
    engine::AudioSource& source = Source();
    source.clip = Clip("Ramp", {0.1f, 0.2f, 0.3f, 0.4f});
    source.Play();
    source.PlayOneShot(Clip("Tick", {0.5f, 0.5f, 0.5f}));
    // Uses up the first sample of both clips, leaving three of the ramp and two of the tick.
    Render(1);

    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_THAT(Render(3), Each(0.0f));
    source.UnPause();
    // Both voices go on from their second sample, although three frames were rendered during the
    // pause: 0.2 + 0.5, 0.3 + 0.5, then 0.4 alone.
    EXPECT_THAT(Left(Render(4)), Pointwise(FloatNear(kTolerance), {0.7f, 0.8f, 0.4f, 0.0f}));
}

TEST_F(AudioSource, StopsAndReleasesItsVoicesWhenSwitchedOff) {
    const std::vector<std::pair<std::string, void (*)(engine::AudioSource&)>> offs = {
        {"disabled", [](engine::AudioSource& s) { s.SetEnabled(false); }},
        {"object deactivated", [](engine::AudioSource& s) { s.gameObject().SetActive(false); }},
        {"destroyed", [](engine::AudioSource& s) { engine::World::Current().Destroy(s); }},
    };
    for (const auto& [how, switchOff] : offs) {
        SCOPED_TRACE(how);
        MakeWorld();
        engine::AudioSource& source = Source();
        source.clip = Clip("Hum", std::vector<float>(100, 0.5f));
        source.loop = true;
        source.Play();
        // Clip and one-shot add up to 1.0, which proves that both voices sound. The one-shot lasts
        // 100 frames, so the silence checked below cannot come from its running out.
        source.PlayOneShot(source.clip);
        EXPECT_THAT(Left(Render(1)), ElementsAre(1.0f));

        switchOff(source);
        // Silence is due at once, before the world steps, and has to last after the step too.
        EXPECT_THAT(Render(4), Each(0.0f));
        Step();
        EXPECT_THAT(Render(4), Each(0.0f));
        // The reference must not be used once the source has been destroyed.
        if (how != "destroyed") {
            EXPECT_FALSE(source.isPlaying());
            // With playOnAwake off, a sound after switching back on could only be a resumed voice.
            source.playOnAwake = false;
            source.SetEnabled(true);
            source.gameObject().SetActive(true);
            EXPECT_THAT(Render(4), Each(0.0f)) << "switching back on does not resume";
        }
    }
}

TEST_F(AudioSource, PlaysOnAwakeWhenItHasAClip) {
    // Built by hand because Source() clears playOnAwake, whose default is what counts here.
    engine::GameObject& object = world().CreateObject("Radio");
    // The object is inactive while the clip is assigned; otherwise the source would awake before
    // it had a clip to play.
    object.SetActive(false);
    auto& source = object.AddComponent<engine::AudioSource>();
    source.clip = Clip("Song", {0.25f, 0.25f});
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_THAT(Left(Render(2)), ElementsAreArray({0.25f, 0.25f}));
}

}  // namespace
