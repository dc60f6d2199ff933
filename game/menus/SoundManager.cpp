/*
 * Keeps the sound switch in the settings and applies it through the listener volume. SetSound only
 * stores; SoundChecker makes the stored value audible, so it has to follow every change, as in
 * Start and ToggleSound.
 */
#include "game/menus/SoundManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"

namespace game {
namespace {
constexpr const char* kSoundKey = "sound";
}  // namespace

// Any positive number counts as on, so a stored 5 does too; zero and negatives are off.
bool SoundManager::Sound() {
    return engine::World::Current().Settings().GetInt(kSoundKey) > 0;
}

void SoundManager::SetSound(bool on) {
    engine::World::Current().Settings().SetInt(kSoundKey, on ? 1 : 0);
}

void SoundManager::Start() {
    // A manager that starts later takes the place of the earlier one here.
    instance_ = this;
    engine::SceneManager::Current().DontDestroyOnLoad(gameObject());
    SetSound(true);
    SoundChecker();
}

void SoundManager::SoundChecker() {
    engine::AudioListener::SetVolume(Sound() ? 1.0f : 0.0f);
}

void SoundManager::ToggleSound() {
    // A stored 5 reads as on and so becomes 0; the next flip stores 1.
    SetSound(!Sound());
    SoundChecker();
}

void SoundManager::ButtonClickSound() {
    audioSourceButton->PlayOneShot(ButtonSound);
}

namespace {
const bool kRegistered = engine::RegisterType<SoundManager, engine::Behaviour>(
    "SoundManager", [](engine::TypeBuilder<SoundManager>& t) {
        t.Field("audioSourceButton", &SoundManager::audioSourceButton)
            .Field("ButtonSound", &SoundManager::ButtonSound)
            .Method("SoundChecker", &SoundManager::SoundChecker)
            .Method("ToggleSound", &SoundManager::ToggleSound)
            .Method("ButtonClickSound", &SoundManager::ButtonClickSound);
    });
}  // namespace

}  // namespace game
