#pragma once

#include "game/core/HubMember.h"

namespace game {

/// Hands the player's stick and button input to the locomotion every frame, while CanControl.
class ControllerInputManager final : public TickingBehaviour<ControllerInputManager> {
public:
    /// False stops the input from moving the humanoid and zeroes the camera's look input.
    bool CanControl = true;

    void TickUpdate() override;
};

}  // namespace game
