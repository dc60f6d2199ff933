// The crayon on paper that the colouring panel loops while a stroke is drawn.

#include <algorithm>

#include "engine/audio/ClipSynth.h"

namespace game {
namespace {

using namespace engine::synth;

/// Rough, stuttering high-passed noise.
std::vector<float> CrayonScratch() {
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
            stroke = 0.5f + 0.5f * std::abs(noise.Next());
        }
        const float chatter = stroke * (0.5f + 0.5f * std::sin(kTwoPi * 40.0f * t));
        const float fade = std::min({1.0f, t / 0.02f, (0.4f - t) / 0.05f});
        out[i] = high * chatter * fade;
    }
    return Normalised(std::move(out));
}

const bool kRegistered = engine::RegisterBuiltInClip("CrayonScratch", &CrayonScratch);

}  // namespace
}  // namespace game
