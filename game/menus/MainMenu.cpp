/*
 * Connects the main menu's buttons to the scene loader, the ads facade, the sound manager and the
 * analytics setting. Start and the two switches refresh the display from the stored values, so the
 * picture and label follow the settings instead of a copy kept here.
 */
#include "game/menus/MainMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/ads/Ads.h"
#include "game/ads/GoogleAnalytics.h"
#include "game/menus/SoundManager.h"

namespace game {

void MainMenu::Start() {
    engine::Time::SetTimeScale(1.0f);
    ChangeSoundSprite();
    ShowAnalyticsChoice();
    Ads::Calling()->LogScreen("Main Menu");
}

void MainMenu::Play() {
    // The click can follow the load request because the SoundManager is kept across scene loads.
    engine::SceneManager::Current().LoadScene("Level Selection");
    SoundManager::instance()->ButtonClickSound();
}

void MainMenu::RateUs() {
    engine::Log::Info("Rating Working");
    Ads::Calling()->Show_Rating();
}

void MainMenu::MoreGames() {
    Ads::Calling()->More_Games();
}

void MainMenu::PrivacyPolicy() {
    Ads::Calling()->ShowPrivacyDocument();
}

void MainMenu::SoundOnOff() {
    // Needs a SoundManager that has started, as instance() is empty before. The reference is to
    // the manager itself, not to the temporary Ref.
    SoundManager& sound = *SoundManager::instance();
    sound.ButtonClickSound();
    sound.ToggleSound();
    // Comes last because it reads the value that ToggleSound has just stored.
    ChangeSoundSprite();
}

void MainMenu::AnalyticsOnOff() {
    GoogleAnalytics::SetAnalyticsOff(!GoogleAnalytics::AnalyticsOff());
    ShowAnalyticsChoice();
}

void MainMenu::Sound(engine::AudioClip* sound) {
    Audio->PlayOneShot(sound);
}

// Reads the raw number under the same key that SoundManager writes.
void MainMenu::ChangeSoundSprite() {
    // The stored value picks the picture; one that no picture stands for (a hand-edited file)
    // shows the picture of the state it means, so the button never reads past its pictures.
    const int stored = engine::World::Current().Settings().GetInt("sound");
    // The fallback for odd values: with two pictures, 5 shows entry 1 and -1 shows entry 0.
    std::size_t index = stored > 0 ? 1 : 0;
    if (stored >= 0 && static_cast<std::size_t>(stored) < SoundSprites.size()) {
        index = static_cast<std::size_t>(stored);
    }
    // The fallback can itself lie past a short list; the picture then stays as it was.
    if (index < SoundSprites.size()) {
        SoundImage->sprite = SoundSprites[index];
    }
}

void MainMenu::ShowAnalyticsChoice() {
    // The label is optional: without one the choice is still stored.
    if (AnalyticsText) {
        AnalyticsText->text = GoogleAnalytics::AnalyticsOff() ? "Analytics: Off" : "Analytics: On";
    }
}

namespace {
const bool kRegistered = engine::RegisterType<MainMenu, engine::Behaviour>(
    "MainMenu", [](engine::TypeBuilder<MainMenu>& t) {
        t.Field("SoundImage", &MainMenu::SoundImage)
            .Field("SoundSprites", &MainMenu::SoundSprites)
            .Field("Audio", &MainMenu::Audio)
            .Field("AnalyticsText", &MainMenu::AnalyticsText)
            .Method("Play", &MainMenu::Play)
            .Method("RateUs", &MainMenu::RateUs)
            .Method("MoreGames", &MainMenu::MoreGames)
            .Method("PrivacyPolicy", &MainMenu::PrivacyPolicy)
            .Method("SoundOnOff", &MainMenu::SoundOnOff)
            .Method("AnalyticsOnOff", &MainMenu::AnalyticsOnOff)
            .Method("Sound", &MainMenu::Sound);
    });
}  // namespace

}  // namespace game
