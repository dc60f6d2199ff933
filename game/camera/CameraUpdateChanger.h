#pragma once

#include "engine/cameras/CameraBrain.h"
#include "engine/core/Behaviour.h"

namespace game {

/// Switches the brain's update timing from an event list.
class CameraUpdateChanger final : public engine::Behaviour {
public:
    engine::CameraBrain::UpdateMethod m_UpdateMethod =
        engine::CameraBrain::UpdateMethod::LateUpdate;

    void ChangeCameraUpdateMode();
};

}  // namespace game
