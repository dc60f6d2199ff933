/*
 * PlayFromTimelines stores a director, activates its object and plays it. That object's
 * TimelineEvents calls back to set the skip button and the cutscene mode, which isTimeLine spreads
 * to the player, HUD, camera and hidden objects; the same call with false ends the mode. Init must
 * run first to find the player's TimelineHandler, since without it isTimeLine leaves the player
 * alone. SkipCutscene acts on the director stored last.
 */
#include "game/guidance/TimelineManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/camera/CameraManager.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/guidance/TimelineHandler.h"

namespace game {

namespace {

// How far before its end a skipped cutscene goes on playing.
constexpr double kSkipLead = 0.1;

}  // namespace

void TimelineManager::Init() {
    engine::GameObject& player = GameManager::Instance()->Player->gameObject();
    Player = player.GetComponent<TimelineHandler>();
    LIK = player.GetComponentInChildren<engine::LookAtIK>(true);
    // The button stays hidden until a cutscene offers it.
    SkipButtonHandler(false);
}

void TimelineManager::PlayFromTimelines(engine::Director* m_Director) {
    // Kept so that the skip button's listener can reach the cutscene later.
    playableDirector = m_Director;
    // A missing director is the scene's mistake: reported for the caller, as an empty
    // reference is.
    engine::Director& director = *playableDirector;
    // The start step of the cutscene's TimelineEvents runs here, before playback begins.
    director.gameObject().SetActive(true);
    director.Play();
    engine::Log::Info(director.name() + "wewe");
    engine::Log::Info("asdasda");
    // Clearing first keeps one listener however many cutscenes have played; otherwise one press
    // would call SkipCutscene once for each of them.
    SkipButton->onClick.RemoveAllListeners();
    SkipButton->onClick.AddListener([this] { SkipCutscene(); });
}

void TimelineManager::SkipButtonHandler(bool skiable) {
    SkipButton->gameObject().SetActive(skiable);
}

void TimelineManager::isTimeLine(bool status) {
    // TimelineHandler reads this flag every frame to decide whether its root follows the model.
    IsTimelinePlaying = status;
    TimelineHandler* handler = Player.Get();
    LIK = handler != nullptr ? handler->gameObject().GetComponentInChildren<engine::LookAtIK>(true)
                             : nullptr;
    if (engine::LookAtIK* lookAt = LIK.Get()) {
        lookAt->SetEnabled(!status);
    }
    if (handler != nullptr) {
        handler->IsTimeLine(status);
    }
    UIManager::Instance()->Focus(status);
    // The end sets FixedUpdate outright; it does not restore whatever mode the brain had before
    // the cutscene.
    CameraManager::Instance()->ChangeCameraUpdateMode(
        status ? engine::CameraBrain::UpdateMethod::SmartUpdate
               : engine::CameraBrain::UpdateMethod::FixedUpdate);
    // The end switches on each listed object, even one that was already off before the cutscene,
    // so the list suits objects that are normally visible.
    for (const engine::Ref<engine::GameObject>& object : HideObjects) {
        if (engine::GameObject* hidden = object.Get()) {
            hidden->SetActive(!status);
        }
    }
}

void TimelineManager::SkipCutscene() {
    engine::Director* director = playableDirector.Get();
    if (director == nullptr) {
        return;
    }
    // Never backwards: a second press in the last moment would replay it and raise its
    // signals again.
    const double target = director->duration() - kSkipLead;
    // In a 20 s cutscene the target is 19.9 s: a press at 5 s jumps there and the last 0.1 s plays
    // out normally, while a press at 19.95 s does nothing. A cutscene shorter than the lead gives
    // a negative target and is never moved.
    if (director->time() < target) {
        director->SetTime(target);
    }
}

namespace {

const bool kRegistered = engine::RegisterType<TimelineManager, engine::Behaviour>(
    "TimelineManager", [](engine::TypeBuilder<TimelineManager>& t) {
        t.Field("InitFromGameManager", &TimelineManager::InitFromGameManager)
            .Field("SkipButton", &TimelineManager::SkipButton)
            .Field("HideObjects", &TimelineManager::HideObjects)
            .Field("playableDirector", &TimelineManager::playableDirector)
            .Field("IsTimelinePlaying", &TimelineManager::IsTimelinePlaying)
            .Method("Init", &TimelineManager::Init)
            .Method("PlayFromTimelines", &TimelineManager::PlayFromTimelines)
            .Method("SkipButtonHandler", &TimelineManager::SkipButtonHandler)
            .Method("isTimeLine", &TimelineManager::isTimeLine)
            .Method("SkipCutscene", &TimelineManager::SkipCutscene);
    });

}  // namespace

}  // namespace game
