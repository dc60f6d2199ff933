#pragma once

#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/FreeLookCamera.h"
#include "engine/cameras/ImpulseSource.h"
#include "game/core/HubMember.h"

namespace game {

class PlayerControl;

/// The camera singleton: knows the brain, the player's orbit camera and the shake source, and
/// feeds the orbit's two axes from the look controls every frame while the player has control.
class CameraManager final : public HubManager<CameraManager, InstanceLookup::SearchLoadedScenes,
                                              TickingBehaviour<CameraManager>> {
public:
    engine::Ref<engine::CameraBrain> CameraBrain;
    /// The player's orbit camera.
    engine::Ref<engine::FreeLookCamera> MainCamera;
    engine::Ref<engine::ImpulseSource> DefaultCameraShaker;

    /// Takes the camera, the game manager and the player's input manager, and stops the orbit
    /// camera reading input by itself.
    void Init();
    /// Look input into the orbit while the player has control; zero otherwise.
    void TickUpdate() override;

    /// Fires the shake source with its own settings.
    void Shake();
    /// Sets the orbit's heading to X degrees.
    void CameraRotateTo(float X);
    void ChangeCameraUpdateMode(engine::CameraBrain::UpdateMethod m_UpdateMethod);
    void BlendModeChange(const engine::CameraBlendDefinition& Blend);

    /// The same with the timing as a number, for event lists.
    void ChangeCameraUpdateModeByNumber(int method);

    engine::Camera* camera() const { return camera_.Get(); }

private:
    engine::Ref<engine::Camera> camera_;
    engine::Ref<GameManager> gameManager;
    engine::Ref<PlayerControl> Controller;
};

}  // namespace game
