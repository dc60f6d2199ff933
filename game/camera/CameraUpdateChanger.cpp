/*
 * Passes the timing stored on this component to the CameraManager singleton when called by name.
 * The instance is used without a null check, so a camera manager must exist by then.
 */
#include "game/camera/CameraUpdateChanger.h"

#include "engine/core/TypeRegistry.h"
#include "game/camera/CameraManager.h"

namespace game {

void CameraUpdateChanger::ChangeCameraUpdateMode() {
    CameraManager::Instance()->ChangeCameraUpdateMode(m_UpdateMethod);
}

namespace {
const bool kRegistered = engine::RegisterType<CameraUpdateChanger, engine::Behaviour>(
    "CameraUpdateChanger", [](engine::TypeBuilder<CameraUpdateChanger>& t) {
        t.Field("m_UpdateMethod", &CameraUpdateChanger::m_UpdateMethod)
            .Method("ChangeCameraUpdateMode", &CameraUpdateChanger::ChangeCameraUpdateMode);
    });
}  // namespace

}  // namespace game
