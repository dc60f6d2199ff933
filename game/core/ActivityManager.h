#pragma once

#include <vector>

#include "engine/core/Transform.h"
#include "game/core/Activity.h"
#include "game/core/HubMember.h"

namespace game {

/// One entry of the scene's level table.
struct ActivityData {
    int LevelIndex = 0;
    engine::Ref<Activity> m_Activity;
};

/// Chooses and starts the activity of the stored current level, and completes it on request.
class ActivityManager final : public HubManager<ActivityManager, InstanceLookup::StoredOnly> {
public:
    /// The scene's levels; designers fill it.
    std::vector<ActivityData> Activity;

    /// Called by the initialisation list: NextActivity.
    void Init();
    /// Started on its own (InitFromGameManager false) it selects the activity the same way.
    void InitOnOwnStart() { NextActivity(); }

    /// Deactivates every listed activity, then activates the first whose LevelIndex is the
    /// current level (its start sequence runs inside this call), after storing the activity's
    /// EnvironmentIndex for the environment loader, which must come later in the initialisation
    /// list to see it.
    void NextActivity();
    /// Completes the current activity now and sends its " Skip" hit.
    void CurrentActivityComplete();
    /// The same after t seconds of game time.
    void LevelComplete(float t);
    /// The unlock rule alone.
    void NexActivityUnlock();
    void SetPositionAndRotation(engine::Transform* DummyPosition);
    /// The bicycle takes the dummy's local position and rotation as its world ones.
    void SetCyclePositionAndRotation(engine::Transform* DummyPosition);
    /// The car takes the dummy's local position and rotation as its world ones.
    void SetCarPositionAndRotation(engine::Transform* DummyPosition);

private:
    static void SelectEnvironment(const game::Activity& activity);
    engine::Routine CompleteAfter(float t);
    engine::Ref<game::Activity> currentActivity;
};

}  // namespace game
