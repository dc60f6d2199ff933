#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/cutscene/Director.h"
#include "engine/ik/LookAtIK.h"
#include "engine/ui/Button.h"
#include "game/core/HubMember.h"

namespace game {

class TimelineHandler;

/// The scene's cutscene singleton: plays cutscenes, switches the global cutscene mode (HUD
/// controls, hidden objects, the player's look-at IK and model, the camera brain's timing) and
/// owns the skip button.
class TimelineManager final : public HubManager<TimelineManager, InstanceLookup::StoredOnly> {
public:
    /// The cutscene skip button; hidden outside cutscenes that may be skipped.
    engine::Ref<engine::Button> SkipButton;
    /// Hidden for the duration of every cutscene.
    std::vector<engine::Ref<engine::GameObject>> HideObjects;
    /// The cutscene started last through PlayFromTimelines.
    engine::Ref<engine::Director> playableDirector;
    /// Cutscene mode is on.
    bool IsTimelinePlaying = false;
    /// The player's handler and look-at IK, found by Init.
    engine::Ref<TimelineHandler> Player;
    engine::Ref<engine::LookAtIK> LIK;

    /// Takes the player's handler and look-at IK from the game manager's player and hides the
    /// skip button.
    void Init();
    /// Switches the director's object on (its TimelineEvents start the cutscene mode), plays it,
    /// and makes the skip button skip it.
    void PlayFromTimelines(engine::Director* m_Director);
    /// Shows or hides the skip button.
    void SkipButtonHandler(bool skiable);
    /// Switches cutscene mode on or off.
    void isTimeLine(bool status);
    /// Jumps the playing cutscene to 0.1 s before its end; it plays its last moment from there.
    /// A cutscene already past that point goes on as it is.
    void SkipCutscene();
};

}  // namespace game
