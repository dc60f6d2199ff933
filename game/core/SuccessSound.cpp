// The chime of a goal reached: GameManager.Button_Sounds plays it as a zone completes an
// activity, and the colouring panel and the gate cutscene play it too.

#include <array>

#include "engine/audio/ClipSynth.h"

namespace game {
namespace {

using namespace engine::synth;

/// Three rising chime notes.
std::vector<float> Success() {
    constexpr std::array<float, 3> kNotes = {523.25f, 659.26f, 783.99f};  // a major triad, rising
    constexpr float kSpacing = 0.14f;
    std::vector<float> out = Samples(kSpacing * 2.0f + 0.5f);
    for (size_t n = 0; n < kNotes.size(); ++n) {
        const float start = kSpacing * static_cast<float>(n);
        for (size_t i = static_cast<size_t>(start * kRate); i < out.size(); ++i) {
            const float t = TimeOf(i) - start;
            const float f = kNotes[n];
            const float chime = std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 2.0f * f * t);
            out[i] += chime * Envelope(t, 0.005f, 0.15f);
        }
    }
    return Normalised(std::move(out));
}

const bool kRegistered = engine::RegisterBuiltInClip("Success", &Success);

}  // namespace
}  // namespace game
