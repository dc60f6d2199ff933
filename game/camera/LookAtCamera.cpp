/*
 * Resolves the camera in Start and turns the object towards it there or in every Update, depending
 * on one flag. LookCam can also be called by name for a single turn.
 */
#include "game/camera/LookAtCamera.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void LookAtCamera::Start() {
    if (!lookAtCamera) {
        lookAtCamera = engine::Camera::main();
    }
    // Comes after the fallback above, so the single turn already has the main camera to face.
    if (lookOnlyOnAwake) {
        LookCam();
    }
}

void LookAtCamera::Update() {
    if (!lookOnlyOnAwake) {
        LookCam();
    }
}

void LookAtCamera::LookCam() {
    // With no camera the rotation stays as it is.
    if (engine::Camera* camera = lookAtCamera.Get()) {
        transform().LookAt(camera->transform().position(), engine::kUp);
    }
}

namespace {
const bool kRegistered = engine::RegisterType<LookAtCamera, engine::Behaviour>(
    "LookAtCamera", [](engine::TypeBuilder<LookAtCamera>& t) {
        t.Field("lookAtCamera", &LookAtCamera::lookAtCamera)
            .Field("lookOnlyOnAwake", &LookAtCamera::lookOnlyOnAwake);
        t.Method("LookCam", &LookAtCamera::LookCam);
    });
}  // namespace

}  // namespace game
