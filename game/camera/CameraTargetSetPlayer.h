#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// Makes the virtual camera on its object follow and look at the player's visible model, as
/// soon as a game manager exists (checked once a frame), once per enabling.
class CameraTargetSetPlayer final : public engine::Behaviour {
public:
    bool SetFollow = true;
    bool SetLookAt = true;

    void OnEnable() override;

private:
    engine::Routine WaitForGameManager();
};

}  // namespace game
