/*
 * Gives audio tests their building blocks: clips made from raw samples, speakers that stay silent
 * until played, and rendered stereo output split into channels for comparison.
 */
#include "tests/engine/audio/AudioFixture.h"

#include <memory>
#include <utility>

#include "engine/scene/AssetCatalogue.h"

namespace testing_support {

engine::AudioClip& AudioTest::Clip(const std::string& name, std::vector<float> samples,
                                   int frequency) {
    auto clip = std::make_unique<engine::AudioClip>();
    clip->samples = std::move(samples);
    clip->frequency = frequency;
    // The catalogue takes ownership, so the reference stays usable only while it keeps the clip.
    return static_cast<engine::AudioClip&>(
        world().System<engine::AssetCatalogue>().Add(name, std::move(clip)));
}

engine::AudioSource& AudioTest::Source(engine::Vec3 position, float spatialBlend) {
    engine::GameObject& object = world().CreateObject("Speaker");
    object.transform().SetPosition(position);
    auto& source = object.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.spatialBlend = spatialBlend;
    return source;
}

std::vector<float> AudioTest::Render(int frames) {
    // The cast is to a reference, so any other backend throws std::bad_cast here.
    return dynamic_cast<engine::NullAudioBackend&>(audio().Backend()).Render(frames);
}

std::vector<float> AudioTest::Left(const std::vector<float>& stereo) {
    std::vector<float> out;
    // Samples are interleaved left, right: indices 0, 2, 4 are left, and Right starts at 1.
    for (size_t i = 0; i < stereo.size(); i += 2) {
        out.push_back(stereo[i]);
    }
    return out;
}

std::vector<float> AudioTest::Right(const std::vector<float>& stereo) {
    std::vector<float> out;
    for (size_t i = 1; i < stereo.size(); i += 2) {
        out.push_back(stereo[i]);
    }
    return out;
}

}  // namespace testing_support
