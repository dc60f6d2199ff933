#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// The player's control switch, as the game manager, the HUD's focus mode and the camera rig see
/// the player's input manager (the character's ControllerInputManager is one). Written by
/// GameManager::SetControlls, which the HUD's focus mode and camera focus shots call.
class PlayerControl : public engine::Behaviour {
public:
    /// False stops the input from moving the humanoid and zeroes the camera's look input.
    bool CanControl = true;

protected:
    PlayerControl() = default;
};

}  // namespace game
