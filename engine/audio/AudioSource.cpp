#include "engine/audio/AudioSource.h"

#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

const bool kClip = RegisterType<AudioClip, Asset>(
    "AudioClip", [](TypeBuilder<AudioClip>& t) { t.Field("length", &AudioClip::length); });
const bool kRegistered = RegisterType<AudioSource, Behaviour>("AudioSource", [](auto& t) {
    t.Field("volume", &AudioSource::volume).Field("spatialBlend", &AudioSource::spatialBlend);
    t.Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop);
});

}  // namespace

void AudioSource::Play() {
    playing_ = clip && IsActiveAndEnabled();
}

void AudioSource::Stop() {
    playing_ = false;
}

void AudioSource::PlayOneShot(Ref<AudioClip> oneShot) {
    if (oneShot && IsActiveAndEnabled()) {
        oneShots_.push_back(oneShot);
    }
}

}  // namespace engine
