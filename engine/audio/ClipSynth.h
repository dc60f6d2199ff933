#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AssetCatalogue;

/// The toolkit short sounds are synthesised with in code, at AudioClip::kSampleRate, as mono
/// samples. A sound built with it is the same on every run: its noise comes from a fixed seed.
namespace synth {

inline constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
inline constexpr float kTwoPi = 6.28318530718f;
/// The peak that Normalised scales a sound to.
inline constexpr float kPeak = 0.8f;

/// White noise in [-1, 1] from a xorshift generator.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

/// One-pole low-pass; `cutoff` in hertz. Subtracting its output from its input is a high-pass.
class LowPass {
public:
    explicit LowPass(float cutoff) { SetCutoff(cutoff); }
    void SetCutoff(float cutoff) { alpha_ = 1.0f - std::exp(-kTwoPi * cutoff / kRate); }
    float operator()(float x) {
        y_ += alpha_ * (x - y_);
        return y_;
    }

private:
    float alpha_ = 1.0f;
    float y_ = 0.0f;
};

/// `seconds` of silence to write a sound into.
std::vector<float> Samples(float seconds);
/// The time of sample `i`, in seconds.
float TimeOf(size_t i);
/// Rises linearly over `attack` seconds, then falls exponentially with time constant `decay`.
float Envelope(float t, float attack, float decay);
/// The sound scaled so that its loudest sample is kPeak; silence stays silence.
std::vector<float> Normalised(std::vector<float> samples);

}  // namespace synth

/// Registers a clip made in code under an asset name, during static initialisation: the file that
/// synthesises it holds `const bool kRegistered = RegisterBuiltInClip("Name", &Make);`. Scene
/// files and event arguments then name it like a file asset (see AssetCatalogue::RegisterBuiltIn).
bool RegisterBuiltInClip(std::string name, std::vector<float> (*make)());

/// Makes every registered clip in `catalogue` now, so that none is synthesised mid-game. The clips
/// are found by name whether or not this ran: the catalogue makes them on first use.
void MakeBuiltInClips(AssetCatalogue& catalogue);

}  // namespace engine
