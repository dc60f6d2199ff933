#pragma once

#include "engine/cameras/Camera.h"
#include "engine/core/Behaviour.h"

namespace game {

/// Turns its object to face a camera: every frame, or once at start.
class LookAtCamera final : public engine::Behaviour {
public:
    /// Empty: the main camera.
    engine::Ref<engine::Camera> lookAtCamera;
    bool lookOnlyOnAwake = false;

    void Start() override;
    void Update() override;
    void LookCam();
};

}  // namespace game
