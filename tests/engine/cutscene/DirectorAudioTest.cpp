/*
 * Checks that a director's audio track starts a clip when playback runs into its cue and stays
 * silent when SetTime jumps across it, judged by the loudest sample the mixer renders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/cutscene/Director.h"
#include "tests/engine/audio/AudioFixture.h"

namespace {

float Loudest(const std::vector<float>& samples) {
    float loudest = 0.0f;
    for (float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    return loudest;
}

class DirectorAudio : public testing_support::AudioTest {};

TEST_F(DirectorAudio, CuesPlayWhenPlayingReachesThemAndNotWhenJumpedOver) {
    // A tenth of a second of sound, used both as the clip's length and as the amount rendered per
    // check.
    constexpr int kBeep = engine::AudioClip::kSampleRate / 10;
    Clip("beep", std::vector<float>(kBeep, 0.5f));
    engine::AudioSource& speaker = Source();
    auto& director = world().CreateObject("Cutscene").AddComponent<engine::Director>();
    director.SetTimelineAsset(
        engine::TimelineAsset::Parse(R"({"duration": 4, "tracks": [{"name": "Speaker",
            "kind": "audio", "cues": [{"start": 0.5, "clip": "beep"},
                                      {"start": 3, "clip": "beep"}]}]})",
                                     "beeps.json", "beeps")
            .Value());
    director.SetBinding("Speaker", &speaker.gameObject());
    director.Play();
    Step(1);
    EXPECT_EQ(Loudest(Render(kBeep)), 0.0f);
    StepSeconds(0.5f);
    EXPECT_GT(Loudest(Render(kBeep)), 0.1f) << "the first cue is reached by playing";
    // The render before this one used up the whole beep, so silence here shows that the cue fired
    // once and does not repeat.
    EXPECT_EQ(Loudest(Render(kBeep)), 0.0f);
    // Jumps from a little past 0.5 to 3.5 while playing, which passes the cue at 3.
    director.SetTime(3.5);
    Step(1);
    EXPECT_EQ(Loudest(Render(kBeep)), 0.0f) << "a skip over the second cue stays quiet";
}

}  // namespace
