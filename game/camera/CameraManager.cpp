/*
 * Feeds look input to the player's orbit camera and gives other code one place to change the
 * brain's blend and update timing. Init must run before TickUpdate, since it finds the
 * PlayerControl whose CanControl decides each frame between live input and zero.
 */
#include "game/camera/CameraManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/core/PlayerControl.h"

namespace game {

void CameraManager::Init() {
    // The game manager must already exist with its Player set, as the input component is looked up
    // on that object.
    gameManager = GameManager::Instance().Get();
    camera_ = CameraBrain->GetComponent<engine::Camera>();
    // Only the values written every frame below move the orbit.
    MainCamera->m_XAxis.m_InputAxisName.clear();
    MainCamera->m_YAxis.m_InputAxisName.clear();
    Controller = gameManager->Player->GetComponent<PlayerControl>();
}

void CameraManager::TickUpdate() {
    if (Controller->CanControl) {
        MainCamera->m_YAxis.m_InputAxisValue = engine::Input::GetAxis("Mouse Y");
        MainCamera->m_XAxis.m_InputAxisValue = engine::Input::GetAxis("Mouse X");
    } else {
        // Zero is written rather than nothing, because the axes would otherwise keep their last
        // input and the orbit would go on turning.
        MainCamera->m_YAxis.m_InputAxisValue = 0.0f;
        MainCamera->m_XAxis.m_InputAxisValue = 0.0f;
    }
}

void CameraManager::Shake() {
    DefaultCameraShaker->GenerateImpulse();
}

void CameraManager::CameraRotateTo(float X) {
    MainCamera->m_XAxis.Value = X;
}

void CameraManager::ChangeCameraUpdateMode(engine::CameraBrain::UpdateMethod m_UpdateMethod) {
    CameraBrain->m_UpdateMethod = m_UpdateMethod;
}

// The cast has no range check, so the number must be a value of UpdateMethod.
void CameraManager::ChangeCameraUpdateModeByNumber(int method) {
    ChangeCameraUpdateMode(static_cast<engine::CameraBrain::UpdateMethod>(method));
}

// The blend stays until the next write; CameraFocus sets the same field for its shots.
void CameraManager::BlendModeChange(const engine::CameraBlendDefinition& Blend) {
    CameraBrain->m_DefaultBlend = Blend;
}

namespace {
const bool kRegistered = engine::RegisterType<CameraManager, engine::Behaviour>(
    "CameraManager", [](engine::TypeBuilder<CameraManager>& t) {
        t.Field("InitFromGameManager", &CameraManager::InitFromGameManager)
            .Field("CameraBrain", &CameraManager::CameraBrain)
            .Field("MainCamera", &CameraManager::MainCamera)
            .Field("DefaultCameraShaker", &CameraManager::DefaultCameraShaker);
        t.Method("Shake", &CameraManager::Shake)
            .Method("CameraRotateTo", &CameraManager::CameraRotateTo)
            .Method("ChangeCameraUpdateMode", &CameraManager::ChangeCameraUpdateModeByNumber);
    });
}  // namespace

}  // namespace game
