/*
 * Turns calls on a source into voices of its world's audio system and keeps no playback state
 * itself: position and pause live in those voices. Enabling enters the source in the system, which
 * from then on reads its fields once a frame; disabling takes it out along with its voices. While
 * the source is not active and enabled, the play calls do nothing and the queries answer false or
 * 0.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

const bool kRegistered = RegisterType<AudioSource, Behaviour>("AudioSource", [](auto& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Range(0.0f, 1.0f)
        .Field("pitch", &AudioSource::pitch)
        .Range(0.01f, 3.0f)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Range(0.0f, 1.0f)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance);
    // PlayOneShot is overloaded, so the cast is needed to name the one-argument form.
    t.Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("PlayOneShot",
                static_cast<void (AudioSource::*)(Ref<AudioClip>)>(&AudioSource::PlayOneShot));
});

}  // namespace

void AudioSource::Play() {
    if (AudioClip* c = clip.Get(); c != nullptr && IsActiveAndEnabled()) {
        // True marks the voice as the source's main one, which makes StartVoice drop the earlier
        // main voice first.
        AudioSystem::Of(*this).StartVoice(*this, *c, true, 1.0f);
    }
}

void AudioSource::Stop() {
    if (IsActiveAndEnabled()) {
        AudioSystem::Of(*this).StopMain(*this);
    }
}

void AudioSource::Pause() {
    if (IsActiveAndEnabled()) {
        AudioSystem::Of(*this).SetPaused(*this, true);
    }
}

void AudioSource::UnPause() {
    if (IsActiveAndEnabled()) {
        AudioSystem::Of(*this).SetPaused(*this, false);
    }
}

void AudioSource::PlayOneShot(Ref<AudioClip> oneShot) {
    PlayOneShot(oneShot, 1.0f);
}

void AudioSource::PlayOneShot(Ref<AudioClip> oneShot, float volumeScale) {
    if (AudioClip* c = oneShot.Get(); c != nullptr && IsActiveAndEnabled()) {
        // False leaves the main voice alone, so one-shots pile up beside it and each other.
        AudioSystem::Of(*this).StartVoice(*this, *c, false, volumeScale);
    }
}

bool AudioSource::isPlaying() const {
    return IsActiveAndEnabled() && AudioSystem::Of(*this).IsPlaying(*this);
}

float AudioSource::time() const {
    return IsActiveAndEnabled() ? AudioSystem::Of(*this).Time(*this) : 0.0f;
}

void AudioSource::OnEnable() {
    // Entered before Play, so that the source is already among those Refresh reads when its first
    // voice starts.
    AudioSystem::Of(*this).AddSource(*this);
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    AudioSystem::Of(*this).RemoveSource(*this);
}

}  // namespace engine
