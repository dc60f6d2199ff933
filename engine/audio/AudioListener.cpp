/*
 * Passes volume and listener registration on to an AudioSystem: the static volume calls use the
 * current world's, while enabling and disabling use the one of the world that holds the
 * component's scene.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

const bool kRegistered = RegisterType<AudioListener, Behaviour>("AudioListener");

}  // namespace

float AudioListener::volume() {
    return World::Current().System<AudioSystem>().Volume();
}

void AudioListener::SetVolume(float value) {
    World::Current().System<AudioSystem>().SetVolume(value);
}

void AudioListener::OnEnable() {
    AudioSystem::Of(*this).AddListener(*this);
}

void AudioListener::OnDisable() {
    AudioSystem::Of(*this).RemoveListener(*this);
}

}  // namespace engine
