/*
 * Aims a virtual camera at the player's model through a routine started on each enabling. The
 * routine waits for the game manager, resolves the player's model through ICameraTarget, and
 * writes the camera's targets once.
 */
#include "game/camera/CameraTargetSetPlayer.h"

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/TypeRegistry.h"
#include "game/camera/ICameraTarget.h"
#include "game/core/GameManager.h"

namespace game {

void CameraTargetSetPlayer::OnEnable() {
    StartRoutine(WaitForGameManager());
}

engine::Routine CameraTargetSetPlayer::WaitForGameManager() {
    while (GameManager::Instance() == nullptr) {
        co_await engine::NextFrame();
    }
    engine::Animator* player = GameManager::Instance()->Player.Get();
    // Each lookup passes a null on to the next, so a missing player, character or model ends at
    // the single check below.
    ICameraTarget* character = player != nullptr ? player->GetComponent<ICameraTarget>() : nullptr;
    engine::Animator* model = character != nullptr ? character->VisibleModel() : nullptr;
    engine::VirtualCamera* camera = GetComponent<engine::VirtualCamera>();
    // There is no retry: the camera keeps its old targets until the next enabling.
    if (model == nullptr || camera == nullptr) {
        co_return;
    }
    if (SetFollow) {
        camera->Follow = &model->transform();
    }
    if (SetLookAt) {
        camera->LookAt = &model->transform();
    }
}

namespace {
const bool kRegistered = engine::RegisterType<CameraTargetSetPlayer, engine::Behaviour>(
    "CameraTargetSetPlayer", [](engine::TypeBuilder<CameraTargetSetPlayer>& t) {
        t.Field("SetFollow", &CameraTargetSetPlayer::SetFollow)
            .Field("SetLookAt", &CameraTargetSetPlayer::SetLookAt);
    });
}  // namespace

}  // namespace game
