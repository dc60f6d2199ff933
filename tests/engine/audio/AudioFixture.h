#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

/// A world with the headless mixer, clips made of chosen samples, and sources placed by hand.
class AudioTest : public WorldTest {
protected:
    engine::AudioSystem& audio() { return world().System<engine::AudioSystem>(); }

    /// A clip in the world's catalogue, at the mixer's rate unless told otherwise.
    engine::AudioClip& Clip(const std::string& name, std::vector<float> samples,
                            int frequency = engine::AudioClip::kSampleRate);

    /// An enabled source at `position` that does not play by itself.
    engine::AudioSource& Source(engine::Vec3 position = {}, float spatialBlend = 0.0f);

    /// The next frames of the mix, interleaved left, right.
    std::vector<float> Render(int frames);
    static std::vector<float> Left(const std::vector<float>& stereo);
    static std::vector<float> Right(const std::vector<float>& stereo);
};

}  // namespace testing_support
