#pragma once

#include <memory>
#include <string>

#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/HubMember.h"

namespace game {

/// The gameplay HUD: focus mode, the mission panels and their buttons, the loading panel and
/// the action button. Fades the controls from the per-frame list.
class UIManager final : public HubManager<UIManager, InstanceLookup::SearchLoadedScenes,
                                          TickingBehaviour<UIManager>> {
public:
    engine::Ref<engine::Button> ActionButton;
    engine::Ref<engine::CanvasGroup> ControlsGroup;
    /// Optional.
    engine::Ref<engine::CanvasGroup> HUDIndicatorGroup;
    /// A designer slot; nothing writes it.
    engine::Ref<engine::Text> RewardCoinsTxt;
    engine::Ref<engine::Text> MissionRewardTxt;
    engine::Ref<engine::GameObject> MissionCompletePanel;
    engine::Ref<engine::GameObject> MissionFailedPanel;
    engine::Ref<engine::GameObject> MissionPausePanel;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::Slider> LoadingSlider;
    engine::Ref<engine::Text> LoadingText;
    /// Optional: a notice shown while the player's progress cannot be saved, and its text.
    engine::Ref<engine::GameObject> SaveNotice;
    engine::Ref<engine::Text> SaveNoticeTxt;

    /// Controls invisible (they fade in), action button hidden, the save notice as it stands.
    void Init();
    void TickUpdate() override;

    /// Enters (true) or leaves focus: player input off, controls untouchable, and the controls
    /// and indicators fade out; leaving reverses it. Only the fade target changes here.
    void Focus(bool focus);
    bool isInFocus() const { return isFocus; }
    void MissionComplete(int Coins);
    void MissionFailed();
    void Pause();
    /// Advances the stored current level; after the last level a random level from 1 to 7.
    void Next();
    void Restart();
    /// Completes the running activity at once.
    void Skip_Button();
    /// Loads scene str in place of the loaded scenes behind the loading panel. A scene that
    /// does not load (an unknown name, a broken file) is logged, the panel goes away and the
    /// game goes on in the scenes it had.
    void LoadScene(const std::string& str);

private:
    /// Moves the groups' opacities towards the focus target by the frame's game time.
    void HudFader();
    /// Shows, changes or hides the save notice when the settings store's problem changes.
    void ShowSaveNotice();
    engine::Routine LoadingRoutine(std::string scene);

    std::shared_ptr<engine::AsyncOperation> operation;
    engine::Ref<GameManager> gameManager;
    bool isFocus = false;
    std::string shownSaveProblem;
};

}  // namespace game
