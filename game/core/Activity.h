#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/core/Transform.h"

namespace game {

class UIManager;

/// One level's mission. Kept inactive until the activity manager chooses it; every time it is
/// enabled it places the player, reports its start and, after OnInitDelayTimer seconds of game
/// time, raises OnInit, from which the designers' mission steps begin.
class Activity final : public engine::Behaviour {
public:
    /// Where the player is placed at the start; empty leaves the player where it is.
    engine::Ref<engine::Transform> PlayerInitPosition;
    /// Reward shown on the mission-complete panel.
    int Cash = 100;
    /// Which of the environment loader's scenes the mission is played in; the activity manager
    /// stores it as "EnironmentIndex" when it chooses this activity.
    int EnvironmentIndex = 0;
    /// Seconds of game time between the start and OnInit.
    float OnInitDelayTimer = 0.0f;
    /// Offered to designers; a delayed completion takes its delay as an argument instead.
    float OnCompleteDelayTimer = 0.0f;
    engine::EventList OnInit;
    engine::EventList OnComplete;
    engine::EventList OnFailed;

    void OnEnable() override;

    /// Starts one more delayed OnInit, independent of any still waiting.
    void OnActivityInit();
    /// Completion now: reward panel, unlock rule, analytics hit, then OnComplete.
    void ActivityComplete();
    /// Completion after `delay` seconds of game time.
    void ActivityComplete(float delay);
    /// Failure now: failure panel, then OnFailed.
    void ActivityFailed();

private:
    void Init();
    engine::Routine InitAfterDelay();
    engine::Routine CompleteAfter(float delay);

    engine::Ref<UIManager> UI;
};

}  // namespace game
