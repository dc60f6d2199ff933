#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

const bool kRegistered = RegisterType<AudioListener, Behaviour>("AudioListener");

AudioSystem& AudioOf(const Component& component) {
    return component.gameObject().scene().world().System<AudioSystem>();
}

}  // namespace

float AudioListener::volume() {
    return World::Current().System<AudioSystem>().volume();
}

void AudioListener::SetVolume(float value) {
    World::Current().System<AudioSystem>().SetVolume(value);
}

void AudioListener::OnEnable() {
    AudioOf(*this).AddListener(*this);
}

void AudioListener::OnDisable() {
    AudioOf(*this).RemoveListener(*this);
}

}  // namespace engine
