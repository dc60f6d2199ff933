/*
 * Runs one mission from its start to its completion or failure. Enabling the object takes the HUD,
 * places the player and reports the start, then a routine waits before raising OnInit. Completion
 * and failure arrive later as calls from outside and end in the matching panel and event; they use
 * the UI reference stored at enabling, so OnEnable must have run first.
 */
#include "game/core/Activity.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/core/UIManager.h"

namespace game {

void Activity::OnEnable() {
    Init();
    OnActivityInit();
}

void Activity::Init() {
    UI = UIManager::Instance().Get();
    // An empty position has to be skipped here, because SetPlayerPosition dereferences whatever
    // transform it is given.
    if (PlayerInitPosition) {
        GameManager::Instance()->SetPlayerPosition(PlayerInitPosition.Get());
    }
    GameManager::Instance()->GoogleAnalytic(name() + " Activity Start");
}

void Activity::OnActivityInit() {
    StartRoutine(InitAfterDelay());
}

engine::Routine Activity::InitAfterDelay() {
    co_await engine::WaitForSeconds(OnInitDelayTimer);
    OnInit.Invoke();
    engine::Log::Info("Working");
}

void Activity::ActivityComplete() {
    UI->MissionComplete(Cash);
    // The unlock and the analytics hit come before OnComplete, so its listeners run with both
    // already done.
    UnlockNextLevel();
    GameManager::Instance()->GoogleAnalytic(name() + " Activity Completed");
    OnComplete.Invoke();
}

void Activity::ActivityComplete(float delay) {
    StartRoutine(CompleteAfter(delay));
}

engine::Routine Activity::CompleteAfter(float delay) {
    co_await engine::WaitForSeconds(delay);
    ActivityComplete();
}

void Activity::ActivityFailed() {
    UI->MissionFailed();
    OnFailed.Invoke();
}

namespace {
const bool kRegistered = engine::RegisterType<Activity, engine::Behaviour>(
    "Activity", [](engine::TypeBuilder<Activity>& t) {
        t.Field("PlayerInitPosition", &Activity::PlayerInitPosition)
            .Field("Cash", &Activity::Cash)
            .Field("EnvironmentIndex", &Activity::EnvironmentIndex)
            .Field("OnInitDelayTimer", &Activity::OnInitDelayTimer)
            .Field("OnCompleteDelayTimer", &Activity::OnCompleteDelayTimer)
            .Field("OnInit", &Activity::OnInit)
            .Field("OnComplete", &Activity::OnComplete)
            .Field("OnFailed", &Activity::OnFailed);
        // ActivityComplete is registered under one name for both overloads; without the casts the
        // address of an overloaded method would be ambiguous.
        t.Method("OnActivityInit", &Activity::OnActivityInit)
            .Method("ActivityComplete",
                    static_cast<void (Activity::*)()>(&Activity::ActivityComplete))
            .Method("ActivityComplete",
                    static_cast<void (Activity::*)(float)>(&Activity::ActivityComplete))
            .Method("ActivityFailed", &Activity::ActivityFailed);
    });
}  // namespace

}  // namespace game
