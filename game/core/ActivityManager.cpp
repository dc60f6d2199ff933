#include "game/core/ActivityManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsManager.h"

namespace game {
namespace {
constexpr const char* kLevelSelection = "Level Selection";
constexpr const char* kEnvironmentIndexKey = "EnironmentIndex";
}  // namespace

void ActivityManager::Init() {
    NextActivity();
}

void ActivityManager::NextActivity() {
    for (const ActivityData& entry : Activity) {
        entry.m_Activity->gameObject().SetActive(false);
    }
    const int level = PlayerPrefsManager::CurrentLevel();
    for (const ActivityData& entry : Activity) {
        if (entry.LevelIndex == level) {
            SelectEnvironment(*entry.m_Activity);
            entry.m_Activity->gameObject().SetActive(true);
            currentActivity = entry.m_Activity;
            return;
        }
    }
    // In a scene of missions, a level of the game's range that has none would leave the player
    // with nothing to do and no way on (the reward panel's Next reaches the first level not yet
    // made, say): back to the level selection, whose cards start only levels that have a
    // mission. A stored value outside the range, or a scene without missions (a sandbox), stays
    // as it is.
    engine::SceneManager& scenes = engine::World::Current().Scenes();
    if (!Activity.empty() && level >= 0 && level <= PlayerPrefsManager::totallevels &&
        scenes.HasScene(kLevelSelection)) {
        engine::Log::Warning("Level " + std::to_string(level) +
                             " has no mission; back to the level selection.");
        scenes.LoadScene(kLevelSelection);
    }
}

void ActivityManager::SelectEnvironment(const game::Activity& activity) {
    // Written only when it changes, so that starting a level costs no file write when the
    // previous one was played in the same place.
    engine::Settings& settings = engine::World::Current().Settings();
    if (!settings.HasKey(kEnvironmentIndexKey) ||
        settings.GetInt(kEnvironmentIndexKey) != activity.EnvironmentIndex) {
        settings.SetInt(kEnvironmentIndexKey, activity.EnvironmentIndex);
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
