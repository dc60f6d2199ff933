#pragma once

#include <vector>

#include "engine/core/Asset.h"

namespace engine {

/// A piece of sound, shared by name like every data asset: mono samples in [-1, 1]. A clip must
/// not change while a source plays it; catalogue clips live as long as the world.
class AudioClip final : public Asset {
public:
    /// The rate every clip is made at and the mixer renders at, in samples per second.
    static constexpr int kSampleRate = 44100;

    std::vector<float> samples;
    /// Samples per second; clips at other rates are resampled as they play.
    int frequency = kSampleRate;

    /// Seconds.
    float length() const;
};

}  // namespace engine
