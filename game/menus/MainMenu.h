#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

/// The main menu's buttons: play (on to the level selection), rating, more games, privacy
/// policy, the sound switch and the analytics choice. Its sound operations reach the
/// SoundManager that started earlier in the run.
class MainMenu final : public engine::Behaviour {
public:
    /// The sound button's picture.
    engine::Ref<engine::Image> SoundImage;
    /// Picture names: entry 0 for sound off, entry 1 for sound on.
    std::vector<std::string> SoundSprites;
    /// Plays the menu's button sounds.
    engine::Ref<engine::AudioSource> Audio;
    /// The analytics switch's label; it reads "Analytics: On" or "Analytics: Off".
    engine::Ref<engine::Text> AnalyticsText;

    /// Runs the clock at normal speed, shows the stored sound state and analytics choice, and
    /// sends the screen hit "Main Menu".
    void Start() override;
    /// Loads "Level Selection", then plays the click.
    void Play();
    /// Logs "Rating Working" and asks the ads facade for the rating page.
    void RateUs();
    void MoreGames();
    void PrivacyPolicy();
    /// Plays the click, flips the sound state and shows it on the sound button.
    void SoundOnOff();
    /// Flips the stored analytics choice and shows it on the switch.
    void AnalyticsOnOff();
    /// Plays `sound` once on Audio.
    void Sound(engine::AudioClip* sound);

private:
    void ChangeSoundSprite();
    void ShowAnalyticsChoice();
};

}  // namespace game
