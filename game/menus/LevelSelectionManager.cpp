/*
 * Pages through the level cards and starts the shown level. Index is the state behind it all:
 * Right and Left move it first, then the button, marker and card helpers read the new value and
 * work out the card just left as its neighbour. Each page turn ends by storing Index as the
 * current level. IsPlayable is the one test behind the cards opened by Start, the play button and
 * Play itself.
 */
#include "game/menus/LevelSelectionManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/Ads.h"

namespace game {
namespace {

/// The entry of a per-level list at `index`, or nullptr when the list has no such entry (a
/// scene with fewer cards or markers than levels), so that paging never reads past a list.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
    // With ten entries, 9 gives the last one, while -1 and 10 both give nullptr. The sign is
    // tested before the cast, because a negative index has no meaning as an unsigned size.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return nullptr;
    }
    return list[static_cast<std::size_t>(index)].Get();
}

// Accepts the nullptr that At returns for a missing entry, so callers can pass its result straight
// on. It switches the component's whole object, not just the component.
void SetShown(engine::Component* component, bool shown) {
    if (component != nullptr) {
        component->gameObject().SetActive(shown);
    }
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

}  // namespace

void LevelSelectionManager::Start() {
    engine::Time::SetTimeScale(1.0f);
    // The playable levels form an unbroken run from 0, so the loop can stop at the first that is
    // not. With UnlockedLevel at 3 and ten playable levels it opens cards 0 to 3; later cards keep
    // the state the scene gave them. A missing lock is skipped, but a missing card ends the loop.
    for (int i = 0; IsPlayable(i); ++i) {
        engine::Button* card = At(Levels, i);
        if (card == nullptr) {
            break;
        }
        card->interactable = true;
        SetShown(At(LevelLocks, i), false);
    }
    Ads::Calling()->LogScreen("Level Selection");
    LevelSelect(Index);
}

// Both limits must hold: with PlayableLevels 5 and UnlockedLevel 7, level 4 is playable and level
// 5 is not.
bool LevelSelectionManager::IsPlayable(int level) const {
    return level >= 0 && level < PlayableLevels && level <= PlayerPrefsManager::UnlockedLevel();
}

// Takes the tightest of three limits, so UnlockedLevel 7 and PlayableLevels 5 give 4. With
// PlayableLevels 0 the -1 is raised to 0, although IsPlayable(0) is then false.
int LevelSelectionManager::HighestPlayableLevel() const {
    const int highest = std::min(
        {PlayerPrefsManager::UnlockedLevel(), PlayableLevels - 1, PlayerPrefsManager::totallevels});
    return std::max(highest, 0);
}

// Changes only the stored value; Index and the shown card stay as they are.
void LevelSelectionManager::LevelSelect(int levelnum) {
    PlayerPrefsManager::SetCurrentLevel(levelnum);
}

void LevelSelectionManager::Right() {
    // Index has to move before anything else, since the calls below read it as the new level and
    // Index - 1 as the old one.
    Index += 1;
    playbtn_Status();
    SetShown(LeftBtn.Get(), true);
    purplesprite_status();
    // Arriving at totallevels hides the button, which ends paging at the last card. Left shows it
    // again without a test, as a step left always leaves a card on the right.
    SetShown(RightBtn.Get(), Index != PlayerPrefsManager::totallevels);
    ShowCardInsteadOf(Index - 1);
    LevelSelect(Index);
}

void LevelSelectionManager::Left() {
    Index -= 1;
    playbtn_Status();
    SetShown(RightBtn.Get(), true);
    WhiteSprite_status();
    SetShown(LeftBtn.Get(), Index != 0);
    ShowCardInsteadOf(Index + 1);
    LevelSelect(Index);
}

void LevelSelectionManager::playbtn_Status() {
    Playbtn->interactable = IsPlayable(Index);
}

// Expects Index to have moved already: the level just left is the one before it.
// WhiteSprite_status mirrors this for a step left.
void LevelSelectionManager::purplesprite_status() {
    if (Index <= PlayerPrefsManager::totallevels) {
        MarkShownLevel(Index - 1);
    }
}

void LevelSelectionManager::WhiteSprite_status() {
    if (Index >= 0) {
        MarkShownLevel(Index + 1);
    }
}

// Paging from 2 to 3 hides purple 3, shows purple 2, shows white 3 and hides white 2. Markers
// missing from a list are skipped.
void LevelSelectionManager::MarkShownLevel(int previous) {
    SetShown(At(PurpleSprites, Index), false);
    SetShown(At(PurpleSprites, previous), true);
    SetShown(At(Whitesprites, Index), true);
    SetShown(At(Whitesprites, previous), false);
}

void LevelSelectionManager::ShowCardInsteadOf(int previous) {
    SetShown(At(Levels, previous), false);
    SetShown(At(Levels, Index), true);
}

void LevelSelectionManager::Play() {
    // The cards and the play button are not pressable then, but a designer's list may still
    // call this: an empty or locked level must never start.
    if (!IsPlayable(Index)) {
        return;
    }
    // Loading belongs to this scene and is still used below, so this scene's objects have to
    // outlast the call.
    engine::SceneManager::Current().LoadScene("Game Play");
    Loading->SetActive(true);
    Ads::Calling()->Show_Ads();
}

void LevelSelectionManager::Back() {
    engine::SceneManager::Current().LoadScene("Main Menu");
}

void LevelSelectionManager::ButtonSounds(engine::AudioClip* Sound) {
    Audio->PlayOneShot(Sound);
}

namespace {
// Index is not among the fields, so a scene cannot preset it and paging begins at card 0.
const bool kRegistered = engine::RegisterType<LevelSelectionManager, engine::Behaviour>(
    "LevelSelectionManager", [](engine::TypeBuilder<LevelSelectionManager>& t) {
        t.Field("Levels", &LevelSelectionManager::Levels)
            .Field("RightBtn", &LevelSelectionManager::RightBtn)
            .Field("LeftBtn", &LevelSelectionManager::LeftBtn)
            .Field("Playbtn", &LevelSelectionManager::Playbtn)
            .Field("PurpleSprites", &LevelSelectionManager::PurpleSprites)
            .Field("Whitesprites", &LevelSelectionManager::Whitesprites)
            .Field("LevelLocks", &LevelSelectionManager::LevelLocks)
            .Field("Audio", &LevelSelectionManager::Audio)
            .Field("Loading", &LevelSelectionManager::Loading)
            .Field("PlayableLevels", &LevelSelectionManager::PlayableLevels)
            .Method("LevelSelect", &LevelSelectionManager::LevelSelect)
            .Method("Right", &LevelSelectionManager::Right)
            .Method("Left", &LevelSelectionManager::Left)
            .Method("playbtn_Status", &LevelSelectionManager::playbtn_Status)
            .Method("purplesprite_status", &LevelSelectionManager::purplesprite_status)
            .Method("WhiteSprite_status", &LevelSelectionManager::WhiteSprite_status)
            .Method("Play", &LevelSelectionManager::Play)
            .Method("Back", &LevelSelectionManager::Back)
            .Method("ButtonSounds", &LevelSelectionManager::ButtonSounds);
    });
}  // namespace

}  // namespace game
