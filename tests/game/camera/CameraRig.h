#pragma once

#include <functional>

#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/FreeLookCamera.h"
#include "engine/cameras/ImpulseSource.h"
#include "engine/scene/SceneManager.h"
#include "game/camera/CameraManager.h"
#include "tests/support/GameplayScene.h"
#include "tests/support/TestWorld.h"

namespace camera_testing {

/// The gameplay scene with the camera rig of a level: a rendering camera with its brain (late
/// timing, so every frame updates it once), the player's orbit camera reading "Mouse X" and
/// "Mouse Y" by itself until the camera manager takes over, a shake source and the manager.
class CameraRigTest : public testing_support::WorldTest {
protected:
    /// Loads the scene; `extra` adds objects to it after the rig. One frame runs, so every
    /// Init and Start is done.
    void Open(const std::function<void(engine::Scene&)>& extra = {}) {
        world().Scenes().RegisterScene("Game Play", [this, extra](engine::Scene& scene) {
            gameplay.Build(scene, {0});
            engine::GameObject& view = scene.CreateObject("Main Camera");
            view.AddComponent<engine::Camera>();
            brain = &view.AddComponent<engine::CameraBrain>();
            brain->m_UpdateMethod = engine::CameraBrain::UpdateMethod::LateUpdate;
            orbit = &scene.CreateObject("Orbit").AddComponent<engine::FreeLookCamera>();
            orbit->Follow = &gameplay.player->transform();
            orbit->m_XAxis.m_InputAxisName = "Mouse X";
            orbit->m_YAxis.m_InputAxisName = "Mouse Y";
            shaker = &scene.CreateObject("Shake").AddComponent<engine::ImpulseSource>();
            cameras = &scene.CreateObject("CameraManager").AddComponent<game::CameraManager>();
            cameras->CameraBrain = brain;
            cameras->MainCamera = orbit;
            cameras->DefaultCameraShaker = shaker;
            if (extra) {
                extra(scene);
            }
        });
        world().Scenes().LoadScene("Game Play");
        Step();
    }

    /// Frames run until `done` holds (checked after each frame), at most `limit`; the count.
    int FramesUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (done()) {
                return frame;
            }
        }
        return -1;
    }

    testing_support::GameplayScene gameplay;
    engine::CameraBrain* brain = nullptr;
    engine::FreeLookCamera* orbit = nullptr;
    engine::ImpulseSource* shaker = nullptr;
    game::CameraManager* cameras = nullptr;
};

}  // namespace camera_testing
