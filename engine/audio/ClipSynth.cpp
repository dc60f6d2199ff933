/*
 * Builds short sounds sample by sample from sines, seeded noise, one-pole filters and envelopes,
 * and offers them to the asset catalogue by name. Each recipe sizes a silent buffer, fills it from
 * the time of each sample and ends in Normalised, so levels inside a recipe matter only relative
 * to each other. During static initialisation the recipes are registered as makers, which
 * synthesise when the catalogue asks for a clip; RegisterBuiltInClips asks for all of them ahead
 * of time.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/AssetCatalogue.h"

namespace engine {
namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;
constexpr float kPeak = 0.8f;

/// White noise in [-1, 1] from a xorshift generator.
class Noise {
public:
    // The seed must not be 0: xorshift would stay at 0 and every value would be -1. From any other
    // seed the state never reaches 0.
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state onto the range by dividing by 2^31 and taking away 1: 0x80000000
        // gives 0.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

/// One-pole low-pass; `cutoff` in hertz.
class LowPass {
public:
    explicit LowPass(float cutoff) { SetCutoff(cutoff); }
    // Gives the share of the gap to the input closed per sample: near 0 for a low cutoff, towards
    // 1 for a high one. y_ is kept, so the cutoff can move mid-sound without a jump.
    void SetCutoff(float cutoff) { alpha_ = 1.0f - std::exp(-kTwoPi * cutoff / kRate); }
    float operator()(float x) {
        // Moves the output part of the way to the input. Callers get a high-pass by taking this
        // result away from the input.
        y_ += alpha_ * (x - y_);
        return y_;
    }

private:
    float alpha_ = 1.0f;
    float y_ = 0.0f;
};

std::vector<float> Samples(float seconds) {
    // The cast rounds down to whole samples, and the buffer starts at zero so that recipes may add
    // into it.
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

float TimeOf(size_t i) {
    return static_cast<float>(i) / kRate;
}

/// Rises linearly over `attack` seconds, then falls exponentially with time constant `decay`.
float Envelope(float t, float attack, float decay) {
    // Both pieces are 1 at t = attack, so there is no step. With attack 0.02 and decay 0.18, t =
    // 0.2 gives exp(-1), about 0.37. attack and decay must be above 0.
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

std::vector<float> Normalised(std::vector<float> samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    // A silent buffer stays silent instead of being divided by 0. Otherwise a peak of 1.6 scales
    // everything by 0.5.
    if (peak > 0.0f) {
        for (float& s : samples) {
            s *= kPeak / peak;
        }
    }
    return samples;
}

const bool kRegistered = [] {
    for (const ClipSynth::BuiltIn& builtIn : ClipSynth::BuiltIns()) {
        AssetCatalogue::RegisterBuiltIn(builtIn.name, typeid(AudioClip), [make = builtIn.make] {
            auto clip = std::make_unique<AudioClip>();
            // Only the samples are set, so the clip's default frequency has to match kSampleRate
            // for the sound to keep its pitch.
            clip->samples = make();
            return std::unique_ptr<Asset>(std::move(clip));
        });
    }
    return true;
}();

}  // namespace

std::vector<float> ClipSynth::ButtonClick() {
    std::vector<float> out = Samples(0.025f);
    Noise noise(0xc11c);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float tone = std::sin(kTwoPi * 2200.0f * t) * Envelope(t, 0.0005f, 0.004f);
        const float tick = noise.Next() * Envelope(t, 0.0002f, 0.001f);
        // The tick dies away four times as fast as the tone, so the noise colours just the very
        // start.
        out[i] = tone + 0.5f * tick;
    }
    return Normalised(std::move(out));
}

std::vector<float> ClipSynth::FootstepGround() {
    std::vector<float> out = Samples(0.15f);
    Noise noise(0x57e9);
    LowPass dull(400.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        // A low body under the noise makes it land rather than hiss.
        const float body = std::sin(kTwoPi * 90.0f * t) * Envelope(t, 0.003f, 0.025f);
        // The low-pass takes away much of the noise's level, hence the gain of 4. The body is
        // shaped by both envelopes and so fades faster than the noise.
        out[i] = (dull(noise.Next()) * 4.0f + 0.6f * body) * Envelope(t, 0.004f, 0.035f);
    }
    return Normalised(std::move(out));
}

std::vector<float> ClipSynth::FootstepWater() {
    std::vector<float> out = Samples(0.25f);
    Noise noise(0x3a7e);
    LowPass top(3000.0f);
    LowPass bottom(300.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        // Band-passed noise, warbled by a fast wobble for the bubbles.
        const float band = top(noise.Next()) - bottom(top(noise.Next()));
        // The wobble speeds up, as its phase grows with t squared: its rate is 35 + 120 * t, from
        // 35 Hz at the start to 65 Hz at 0.25 s. The level swings between 0.2 and 1.
        const float bubbles = 0.6f + 0.4f * std::sin(kTwoPi * (35.0f + 60.0f * t) * t);
        out[i] = band * bubbles * Envelope(t, 0.01f, 0.06f);
    }
    return Normalised(std::move(out));
}

std::vector<float> ClipSynth::Splash() {
    std::vector<float> out = Samples(0.7f);
    Noise noise(0x59a5);
    LowPass tone(6000.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        // The cutoff falls from 6300 Hz to about 2500 Hz at 0.2 s and about 480 Hz at the end. It
        // is set before the filter is used, so the constructor's value is not heard.
        tone.SetCutoff(6000.0f * std::exp(-t / 0.2f) + 300.0f);
        out[i] = tone(noise.Next()) * Envelope(t, 0.02f, 0.18f);
    }
    return Normalised(std::move(out));
}

std::vector<float> ClipSynth::Success() {
    constexpr std::array<float, 3> kNotes = {523.25f, 659.26f, 783.99f};  // a major triad, rising
    constexpr float kSpacing = 0.14f;
    // The last note starts at two spacings, 0.28 s, and this leaves it 0.5 s to ring.
    std::vector<float> out = Samples(kSpacing * 2.0f + 0.5f);
    for (size_t n = 0; n < kNotes.size(); ++n) {
        const float start = kSpacing * static_cast<float>(n);
        // Each note is added from its start to the end of the buffer, so earlier notes ring on
        // under later ones. The start index is rounded down, so t may begin a fraction of a sample
        // below 0, where the envelope is still close to 0.
        for (size_t i = static_cast<size_t>(start * kRate); i < out.size(); ++i) {
            const float t = TimeOf(i) - start;
            const float f = kNotes[n];
            // The second sine is the octave above, at 0.3 of the level, for a brighter chime.
            const float chime = std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 2.0f * f * t);
            out[i] += chime * Envelope(t, 0.005f, 0.15f);
        }
    }
    return Normalised(std::move(out));
}

std::vector<float> ClipSynth::CrayonScratch() {
    std::vector<float> out = Samples(0.4f);
    Noise noise(0xc7a7);
    LowPass low(1500.0f);
    float stroke = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float x = noise.Next();
        const float high = x - low(x);
        // Grains of the wax catching on paper: a jittery ~40 Hz chatter.
        if (i % 1100 == 0) {
            // A new strength from 0.5 to 1 every 1100 samples. Index 0 draws one too, so the
            // initial 0 is never used.
            stroke = 0.5f + 0.5f * std::abs(noise.Next());
        }
        const float chatter = stroke * (0.5f + 0.5f * std::sin(kTwoPi * 40.0f * t));
        // The smallest term wins: a rise over the first 0.02 s, full level, then a fall over the
        // last 0.05 s. At t = 0.375 it is 0.5. The 0.4 must match the buffer's length.
        const float fade = std::min({1.0f, t / 0.02f, (0.4f - t) / 0.05f});
        out[i] = high * chatter * fade;
    }
    return Normalised(std::move(out));
}

std::vector<float> ClipSynth::EngineHum() {
    std::vector<float> out = Samples(0.5f);
    Noise noise(0xe41e);
    LowPass rumble(300.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        // Whole numbers of cycles in the half second, so that the end meets the beginning: a 40 Hz
        // firing beat over its harmonics and a little low rumble.
        float x = 0.0f;
        // Each harmonic is weaker by its number, and all are multiples of 40 Hz: the first makes
        // 20 cycles in the buffer, the sixth 120.
        for (int harmonic = 1; harmonic <= 6; ++harmonic) {
            x += std::sin(kTwoPi * 40.0f * static_cast<float>(harmonic) * t) /
                 static_cast<float>(harmonic);
        }
        // Runs at half the firing rate, 10 whole cycles in the buffer, and swings the level
        // between 0.5 and 1.
        const float beat = 0.75f + 0.25f * std::sin(kTwoPi * 20.0f * t);
        out[i] = x * beat + 0.3f * rumble(noise.Next());
    }
    return Normalised(std::move(out));
}

std::vector<float> ClipSynth::TyreSqueal() {
    std::vector<float> out = Samples(0.5f);
    Noise noise(0x5eea);
    LowPass low(2500.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        // A rubbery whine that wavers 6 times a second, over a hiss of the road.
        const float waver = 30.0f * std::sin(kTwoPi * 6.0f * t) / (kTwoPi * 6.0f);
        // The waver is added to the phase; its slope moves the pitch between 1070 and 1130 Hz. The
        // buffer holds 550 cycles of whine and 3 of waver, so the whine's end meets its beginning.
        const float whine = std::sin(kTwoPi * (1100.0f * t + waver));
        const float x = noise.Next();
        out[i] = 0.7f * whine + 0.3f * (x - low(x));
    }
    return Normalised(std::move(out));
}

// The table has static storage, so the span stays valid after the return. It is built at compile
// time, so kRegistered can read it during static initialisation. The array's size must grow with
// each new entry, and the names are the keys clips are loaded by.
std::span<const ClipSynth::BuiltIn> ClipSynth::BuiltIns() {
    static constexpr std::array<BuiltIn, 8> kBuiltIns = {{
        {"ButtonClick", &ClipSynth::ButtonClick},
        {"FootstepGround", &ClipSynth::FootstepGround},
        {"FootstepWater", &ClipSynth::FootstepWater},
        {"Splash", &ClipSynth::Splash},
        {"Success", &ClipSynth::Success},
        {"CrayonScratch", &ClipSynth::CrayonScratch},
        {"EngineHum", &ClipSynth::EngineHum},
        {"TyreSqueal", &ClipSynth::TyreSqueal},
    }};
    return kBuiltIns;
}

void RegisterBuiltInClips(AssetCatalogue& catalogue) {
    for (const ClipSynth::BuiltIn& builtIn : ClipSynth::BuiltIns()) {
        // The result is not needed here; the call is made so that the catalogue synthesises the
        // clip now.
        catalogue.Load<AudioClip>(builtIn.name);
    }
}

}  // namespace engine
