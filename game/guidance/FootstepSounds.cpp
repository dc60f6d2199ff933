// The footsteps' sounds (StepsManager's clips on ground and WaterClips in water), and a splash.

#include "engine/audio/ClipSynth.h"

namespace game {
namespace {

using namespace engine::synth;

/// A dull thud of low-passed noise.
std::vector<float> FootstepGround() {
    std::vector<float> out = Samples(0.15f);
    Noise noise(0x57e9);
    LowPass dull(400.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        // A low body under the noise makes it land rather than hiss.
        const float body = std::sin(kTwoPi * 90.0f * t) * Envelope(t, 0.003f, 0.025f);
        out[i] = (dull(noise.Next()) * 4.0f + 0.6f * body) * Envelope(t, 0.004f, 0.035f);
    }
    return Normalised(std::move(out));
}

/// A short burst of bubbly mid-range noise.
std::vector<float> FootstepWater() {
    std::vector<float> out = Samples(0.25f);
    Noise noise(0x3a7e);
    LowPass top(3000.0f);
    LowPass bottom(300.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        // Band-passed noise, warbled by a fast wobble for the bubbles.
        const float band = top(noise.Next()) - bottom(top(noise.Next()));
        const float bubbles = 0.6f + 0.4f * std::sin(kTwoPi * (35.0f + 60.0f * t) * t);
        out[i] = band * bubbles * Envelope(t, 0.01f, 0.06f);
    }
    return Normalised(std::move(out));
}

/// A longer wash of noise that darkens as it fades.
std::vector<float> Splash() {
    std::vector<float> out = Samples(0.7f);
    Noise noise(0x59a5);
    LowPass tone(6000.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        tone.SetCutoff(6000.0f * std::exp(-t / 0.2f) + 300.0f);
        out[i] = tone(noise.Next()) * Envelope(t, 0.02f, 0.18f);
    }
    return Normalised(std::move(out));
}

const bool kRegistered = [] {
    engine::RegisterBuiltInClip("FootstepGround", &FootstepGround);
    engine::RegisterBuiltInClip("FootstepWater", &FootstepWater);
    engine::RegisterBuiltInClip("Splash", &Splash);
    return true;
}();

}  // namespace
}  // namespace game
