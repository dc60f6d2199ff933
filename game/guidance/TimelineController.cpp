/*
 * Play can rebind the cutscene's tracks and then hands the director to the TimelineManager, which
 * starts it. PlayerSet finds tracks by exact name in the director's timeline asset, and it can
 * also be called from event lists without starting anything.
 */
#include "game/guidance/TimelineController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/camera/CameraManager.h"
#include "game/character/CharacterController.h"
#include "game/core/GameManager.h"
#include "game/guidance/TimelineManager.h"

namespace game {

void TimelineController::Play() {
    // Binding comes before playback, so the cutscene drives the current player and camera from its
    // start.
    if (SetPlayer) {
        PlayerSet();
    }
    TimelineManager::Instance()->PlayFromTimelines(playableDirector.Get());
}

void TimelineController::PlayerSet() {
    engine::Log::Info("Timeline working");
    engine::Director& director = *playableDirector;
    const engine::TimelineAsset* asset = director.timelineAsset();
    // A director without a timeline asset keeps its bindings, and Play still passes it on.
    if (asset == nullptr) {
        return;
    }
    for (const engine::TimelineTrack& track : asset->tracks) {
        if (track.name == "Player") {
            // Looked up at each call rather than stored, so the binding follows the player the
            // GameManager holds now.
            auto* character = GameManager::Instance()->Player->GetComponent<CharacterController>();
            director.SetBinding(track.name, &character->m_Character->gameObject());
        } else if (track.name == "Camera") {
            director.SetBinding(track.name, &CameraManager::Instance()->CameraBrain->gameObject());
        }
    }
}

namespace {

const bool kRegistered = engine::RegisterType<TimelineController, engine::Behaviour>(
    "TimelineController", [](engine::TypeBuilder<TimelineController>& t) {
        t.Field("SetPlayer", &TimelineController::SetPlayer)
            .Field("playableDirector", &TimelineController::playableDirector)
            .Method("Play", &TimelineController::Play)
            .Method("PlayerSet", &TimelineController::PlayerSet);
    });

}  // namespace

}  // namespace game
