#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/PlayerPrefsManager.h"

namespace game {

/// The level selection: one card per level, paged with the left and right buttons, page
/// markers below, and a play button that starts the shown level when it is open. The scene
/// opens with card 0 shown (the others inactive), white marker 0 and purple markers 1 to 9
/// shown, the left button hidden and the right one shown; only paging changes that. The shown
/// level is always the stored current level. A card is playable when its level is open and has
/// been made (it lies among the first PlayableLevels cards); no card, button or call starts any
/// other.
class LevelSelectionManager final : public engine::Behaviour {
public:
    /// One card per level 0 to 9; only the shown level's card is active.
    std::vector<engine::Ref<engine::Button>> Levels;
    engine::Ref<engine::Button> RightBtn;
    engine::Ref<engine::Button> LeftBtn;
    /// Starts the shown level; pressable only while that level is open.
    engine::Ref<engine::Button> Playbtn;
    /// Page markers: a level's purple marker shows while it is not the shown level...
    std::vector<engine::Ref<engine::Image>> PurpleSprites;
    /// ...and its white marker while it is.
    std::vector<engine::Ref<engine::Image>> Whitesprites;
    /// The locks drawn over the cards, one per level; the open levels' locks are hidden.
    std::vector<engine::Ref<engine::GameObject>> LevelLocks;
    engine::Ref<engine::AudioSource> Audio;
    /// The cover shown while "Game Play" loads.
    engine::Ref<engine::GameObject> Loading;
    /// How many cards, from the first, have a level to play. The cards after them (such as
    /// "More To Come") stay locked whatever level is unlocked.
    int PlayableLevels = PlayerPrefsManager::totallevels + 1;

    /// Runs the clock at normal speed, makes the playable cards pressable, sends the screen
    /// hit "Level Selection" and stores the shown level (0) as the current level.
    void Start() override;
    /// Stores `levelnum` as the current level.
    void LevelSelect(int levelnum);
    /// Pages to the next level.
    void Right();
    /// Pages to the previous level.
    void Left();
    /// Makes Playbtn pressable exactly when the shown level is playable.
    void playbtn_Status();
    /// The markers after paging right.
    void purplesprite_status();
    /// The markers after paging left.
    void WhiteSprite_status();
    /// Loads "Game Play", shows Loading and asks for an interstitial advertisement; does nothing
    /// while the shown level is not playable.
    void Play();
    /// Loads "Main Menu".
    void Back();
    /// Plays `Sound` once on Audio.
    void ButtonSounds(engine::AudioClip* Sound);

    /// The level of the shown card.
    int ShownLevel() const { return Index; }
    /// Whether `level` is open and has been made.
    bool IsPlayable(int level) const;
    /// The highest playable level; 0 when there is none above it.
    int HighestPlayableLevel() const;

private:
    /// The markers of the shown level in place of those of `previous`.
    void MarkShownLevel(int previous);
    /// The shown level's card in place of that of `previous`.
    void ShowCardInsteadOf(int previous);

    int Index = 0;
};

}  // namespace game
