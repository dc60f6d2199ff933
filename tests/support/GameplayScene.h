#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/ControllerInputManager.h"
#include "game/core/Activity.h"
#include "game/core/ActivityManager.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"

namespace testing_support {

/// The parts of a gameplay scene that the game frame needs, made in code: a game manager, the
/// player (animator, input manager, body, hand IK), the HUD with its panels, and an activity
/// manager with one activity per requested level index.
struct GameplayScene {
    game::GameManager* gameManager = nullptr;
    engine::GameObject* player = nullptr;
    game::ControllerInputManager* input = nullptr;
    engine::Rigidbody* body = nullptr;
    game::UIManager* ui = nullptr;
    game::ActivityManager* activities = nullptr;
    std::vector<game::Activity*> activity;  ///< in the order of the levels asked for
    engine::GameObject* cycle = nullptr;
    engine::GameObject* car = nullptr;

    /// Builds it in `scene` (a scene being built). Activity objects are named "Level<i>".
    void Build(engine::Scene& scene, const std::vector<int>& levels = {0, 1});
};

}  // namespace testing_support
