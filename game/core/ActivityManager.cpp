/*
 * Turns the stored level number into one running activity and passes completion requests on to it.
 * Selection switches the whole table off and one entry on, and remembers that entry in
 * currentActivity, which the completion calls then use; a selection must therefore have succeeded
 * before any of them. The placement calls stand apart from this and move the player, the bicycle
 * or the car to a marker.
 */
#include "game/core/ActivityManager.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsManager.h"

namespace game {

void ActivityManager::Init() {
    NextActivity();
}

void ActivityManager::NextActivity() {
    // Inside this class Activity is the table, which hides the class of that name. Switching
    // everything off first means that an activity chosen again is enabled anew and repeats its
    // start sequence.
    for (const ActivityData& entry : Activity) {
        entry.m_Activity->gameObject().SetActive(false);
    }
    const int level = PlayerPrefsManager::CurrentLevel();
    for (const ActivityData& entry : Activity) {
        // The first match wins: with LevelIndex values 0, 1, 1 and level 1, the second entry
        // starts and the third stays inactive. Without a match all stay inactive and
        // currentActivity keeps its earlier value.
        if (entry.LevelIndex == level) {
            entry.m_Activity->gameObject().SetActive(true);
            currentActivity = entry.m_Activity;
            return;
        }
    }
}

void ActivityManager::CurrentActivityComplete() {
    currentActivity->ActivityComplete();
    GameManager::Instance()->GoogleAnalytic(currentActivity->name() + " Skip");
}

void ActivityManager::LevelComplete(float t) {
    StartRoutine(CompleteAfter(t));
}

engine::Routine ActivityManager::CompleteAfter(float t) {
    co_await engine::WaitForSeconds(t);
    // The activity is looked up after the wait, so this completes whichever one is current then,
    // not the one current when LevelComplete was called.
    CurrentActivityComplete();
}

void ActivityManager::NexActivityUnlock() {
    UnlockNextLevel();
}

void ActivityManager::SetPositionAndRotation(engine::Transform* DummyPosition) {
    GameManager::Instance()->SetPlayerPosition(DummyPosition);
}

void ActivityManager::SetCyclePositionAndRotation(engine::Transform* DummyPosition) {
    // A marker at local (1, 0, 0) under a parent at (10, 0, 0) puts the bicycle at world (1, 0,
    // 0), so the parent's placement does not count.
    engine::Transform& dummy = *engine::Ref<engine::Transform>(DummyPosition);
    GameManager::Instance()->Cycle->transform().SetPositionAndRotation(dummy.localPosition(),
                                                                       dummy.localRotation());
}

void ActivityManager::SetCarPositionAndRotation(engine::Transform* DummyPosition) {
    engine::Transform& dummy = *engine::Ref<engine::Transform>(DummyPosition);
    GameManager::Instance()->PlayerCar->transform().SetPositionAndRotation(dummy.localPosition(),
                                                                           dummy.localRotation());
}

namespace {
// The record comes first because the manager's Activity field is a list of it; && keeps that order
// and skips the manager if the record's registration gives false.
const bool kRegistered =
    engine::RegisterRecord<ActivityData>("ActivityData",
                                         [](engine::TypeBuilder<ActivityData>& t) {
                                             t.Field("LevelIndex", &ActivityData::LevelIndex)
                                                 .Field("m_Activity", &ActivityData::m_Activity);
                                         }) &&
    engine::RegisterType<ActivityManager, engine::Behaviour>(
        "ActivityManager", [](engine::TypeBuilder<ActivityManager>& t) {
            t.Field("InitFromGameManager", &ActivityManager::InitFromGameManager)
                .Field("Activity", &ActivityManager::Activity);
            t.Method("NextActivity", &ActivityManager::NextActivity)
                .Method("CurrentActivityComplete", &ActivityManager::CurrentActivityComplete)
                .Method("LevelComplete", &ActivityManager::LevelComplete)
                .Method("NexActivityUnlock", &ActivityManager::NexActivityUnlock)
                .Method("SetPositionAndRotation", &ActivityManager::SetPositionAndRotation)
                .Method("SetCyclePositionAndRotation",
                        &ActivityManager::SetCyclePositionAndRotation)
                .Method("SetCarPositionAndRotation", &ActivityManager::SetCarPositionAndRotation);
        });
}  // namespace

}  // namespace game
