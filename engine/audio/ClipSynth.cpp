/*
 * Synthesises short sounds and offers them to the asset catalogue as clips. Registering stores a
 * name and a factory; the samples are computed only when the catalogue runs that factory, which
 * MakeBuiltInClips brings about by loading each stored name.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/scene/AssetCatalogue.h"

namespace engine {
namespace synth {

std::vector<float> Samples(float seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

float TimeOf(size_t i) {
    return static_cast<float>(i) / kRate;
}

float Envelope(float t, float attack, float decay) {
    // With an attack of 0, t = 0 goes straight to the decay, so nothing is divided by zero. At t =
    // attack + decay the level is exp(-1), about 0.37.
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

std::vector<float> Normalised(std::vector<float> samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    if (peak > 0.0f) {
        for (float& s : samples) {
            s *= kPeak / peak;
        }
    }
    return samples;
}

}  // namespace synth

namespace {

// Filled during static initialisation and only read afterwards.
std::vector<std::string>& ClipNames() {
    // Built on the first call, so a registration from another file's static initialiser finds the
    // list ready.
    static std::vector<std::string> names;
    return names;
}

}  // namespace

bool RegisterBuiltInClip(std::string name, std::vector<float> (*make)()) {
    ClipNames().push_back(name);
    return AssetCatalogue::RegisterBuiltIn(std::move(name), typeid(AudioClip), [make] {
        auto clip = std::make_unique<AudioClip>();
        clip->samples = make();
        return std::unique_ptr<Asset>(std::move(clip));
    });
}

void MakeBuiltInClips(AssetCatalogue& catalogue) {
    for (const std::string& name : ClipNames()) {
        catalogue.Load<AudioClip>(name);
    }
}

}  // namespace engine
