// The click that buttons in the menus and on the HUD play (SoundManager.ButtonSound, and the
// buttons' PlayOneShot entries in the scenes).

#include "engine/audio/ClipSynth.h"

namespace game {
namespace {

using namespace engine::synth;

/// A short bright click.
std::vector<float> ButtonClick() {
    std::vector<float> out = Samples(0.025f);
    Noise noise(0xc11c);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float tone = std::sin(kTwoPi * 2200.0f * t) * Envelope(t, 0.0005f, 0.004f);
        const float tick = noise.Next() * Envelope(t, 0.0002f, 0.001f);
        out[i] = tone + 0.5f * tick;
    }
    return Normalised(std::move(out));
}

const bool kRegistered = engine::RegisterBuiltInClip("ButtonClick", &ButtonClick);

}  // namespace
}  // namespace game
