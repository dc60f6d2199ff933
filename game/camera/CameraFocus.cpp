/*
 * Plays a timed camera shot as a chain of routines. Focus starts the opening sequence, which
 * switches the camera on, takes control and waits out the shot. It then runs LeaveFocus itself or,
 * with EndManually, stops and leaves that to FocusEnd. The brain's default blend, the controls and
 * the UI state belong to shared managers, so the last routine to write them wins.
 */
#include "game/camera/CameraFocus.h"

#include "engine/core/TypeRegistry.h"
#include "game/camera/CameraManager.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"

namespace game {

void CameraFocus::Start() {
    VirtualCameraFocus->gameObject().SetActive(false);
}

void CameraFocus::Focus() {
    StartRoutine(FocusNumerator());
}

void CameraFocus::FocusEnd() {
    StartRoutine(EndManulayNumerator());
}

engine::Routine CameraFocus::FocusNumerator() {
    co_await engine::WaitForSeconds(StartDelay);
    // The blend goes in before the camera comes up, because the brain reads its default blend when
    // the live camera changes.
    CameraManager::Instance()->CameraBrain->m_DefaultBlend = BlendModeStart;
    VirtualCameraFocus->gameObject().SetActive(true);
    VirtualCameraFocus->Priority = Priority;
    GameManager* gameManager = GameManager::Instance();
    engine::Transform& player = gameManager->Player->transform();
    // With the flag off, whatever Follow the camera already has stays in place; LookAt below works
    // the same way.
    if (FollowPlayer) {
        VirtualCameraFocus->Follow = &player;
    }
    if (LookAtPlayer) {
        VirtualCameraFocus->LookAt = &player;
    }
    // The two calls take opposite senses: OffControls true gives Focus(true) and
    // SetControlls(false).
    UIManager::Instance()->Focus(OffControls);
    gameManager->SetControlls(!OffControls);

    co_await engine::WaitForSeconds(StartEventDelay);
    On_VirtualCameraFocus_Start.Invoke();

    co_await engine::WaitForSeconds(FocusTimer);
    // The closing blend must be set before LeaveFocus drops the camera. With no start delays and
    // FocusTimer 5, the camera goes off about 5.1 seconds after Focus.
    CameraManager::Instance()->CameraBrain->m_DefaultBlend = BlendModeEnd;
    co_await engine::WaitForSeconds(0.1f);
    // The camera stays up with BlendModeEnd already in place for FocusEnd.
    if (EndManually) {
        co_return;
    }
    co_await LeaveFocus();
}

engine::Routine CameraFocus::LeaveFocus() {
    VirtualCameraFocus->gameObject().SetActive(false);
    VirtualCameraFocus->Priority = 0;
    co_await engine::WaitForSeconds(EndEventDelay);
    On_VirtualCameraFocus_End.Invoke();
    UIManager::Instance()->Focus(!OnControls);
    GameManager::Instance()->SetControlls(OnControls);
}

// DisableAtEnd is read only here, after the end event and the return of control; a shot ending on
// its timer leaves the object active.
engine::Routine CameraFocus::EndManulayNumerator() {
    co_await LeaveFocus();
    if (DisableAtEnd) {
        gameObject().SetActive(false);
    }
}

namespace {
const bool kRegistered = engine::RegisterType<CameraFocus, engine::Behaviour>(
    "CameraFocus", [](engine::TypeBuilder<CameraFocus>& t) {
        t.Field("FocusTimer", &CameraFocus::FocusTimer)
            .Field("Priority", &CameraFocus::Priority)
            .Field("BlendModeStart", &CameraFocus::BlendModeStart)
            .Field("BlendModeEnd", &CameraFocus::BlendModeEnd)
            .Field("OffControls", &CameraFocus::OffControls)
            .Field("OnControls", &CameraFocus::OnControls)
            .Field("StartDelay", &CameraFocus::StartDelay)
            .Field("StartEventDelay", &CameraFocus::StartEventDelay)
            .Field("EndEventDelay", &CameraFocus::EndEventDelay)
            .Field("EndManually", &CameraFocus::EndManually)
            .Field("VirtualCameraFocus", &CameraFocus::VirtualCameraFocus)
            .Field("FollowPlayer", &CameraFocus::FollowPlayer)
            .Field("LookAtPlayer", &CameraFocus::LookAtPlayer)
            .Field("DisableAtEnd", &CameraFocus::DisableAtEnd)
            .Field("On_VirtualCameraFocus_Start", &CameraFocus::On_VirtualCameraFocus_Start)
            .Field("On_VirtualCameraFocus_End", &CameraFocus::On_VirtualCameraFocus_End);
        t.Method("Focus", &CameraFocus::Focus).Method("FocusEnd", &CameraFocus::FocusEnd);
    });
}  // namespace

}  // namespace game
