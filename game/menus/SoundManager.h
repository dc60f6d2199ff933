#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

/// Switches all of the game's sound on or off through the listener volume, and plays the menus'
/// click. The state is the stored "sound" (1 on, 0 off). Each start keeps the manager across
/// scene loads and switches the sound on, whatever was stored before.
class SoundManager final : public engine::Behaviour {
public:
    /// The SoundManager that started last; empty before any has started.
    static engine::Ref<SoundManager> instance() { return instance_; }

    engine::Ref<engine::AudioSource> audioSourceButton;
    engine::Ref<engine::AudioClip> ButtonSound;

    /// Whether the stored "sound" is above 0.
    static bool Sound();
    /// Stores 1 for true, 0 for false.
    static void SetSound(bool on);

    void Start() override;
    /// Sets the listener volume to 1 while Sound is on, else to 0.
    void SoundChecker();
    /// Flips Sound and applies it.
    void ToggleSound();
    /// Plays ButtonSound once on audioSourceButton.
    void ButtonClickSound();

private:
    static inline engine::Ref<SoundManager> instance_;
};

}  // namespace game
