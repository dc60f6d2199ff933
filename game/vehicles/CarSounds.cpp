// The player's car's loops. The engine's CarController raises the engine sound's pitch with the
// revs and the tyre sound's volume with the slip; these are the clips the car's sources play.

#include "engine/audio/ClipSynth.h"

namespace game {
namespace {

using namespace engine::synth;

/// Half a second of an engine at idle that loops without a seam; a source's pitch raises the
/// revs.
std::vector<float> EngineHum() {
    std::vector<float> out = Samples(0.5f);
    Noise noise(0xe41e);
    LowPass rumble(300.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        // Whole numbers of cycles in the half second, so that the end meets the beginning: a 40 Hz
        // firing beat over its harmonics and a little low rumble.
        float x = 0.0f;
        for (int harmonic = 1; harmonic <= 6; ++harmonic) {
            x += std::sin(kTwoPi * 40.0f * static_cast<float>(harmonic) * t) /
                 static_cast<float>(harmonic);
        }
        const float beat = 0.75f + 0.25f * std::sin(kTwoPi * 20.0f * t);
        out[i] = x * beat + 0.3f * rumble(noise.Next());
    }
    return Normalised(std::move(out));
}

/// Half a second of a tyre's squeal that loops without a seam.
std::vector<float> TyreSqueal() {
    std::vector<float> out = Samples(0.5f);
    Noise noise(0x5eea);
    LowPass low(2500.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        // A rubbery whine that wavers 6 times a second, over a hiss of the road.
        const float waver = 30.0f * std::sin(kTwoPi * 6.0f * t) / (kTwoPi * 6.0f);
        const float whine = std::sin(kTwoPi * (1100.0f * t + waver));
        const float x = noise.Next();
        out[i] = 0.7f * whine + 0.3f * (x - low(x));
    }
    return Normalised(std::move(out));
}

const bool kRegistered = [] {
    engine::RegisterBuiltInClip("EngineHum", &EngineHum);
    engine::RegisterBuiltInClip("TyreSqueal", &TyreSqueal);
    return true;
}();

}  // namespace
}  // namespace game
