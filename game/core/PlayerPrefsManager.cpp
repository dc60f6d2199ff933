#include "game/core/PlayerPrefsManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/settings/Settings.h"

namespace game {
namespace {
constexpr const char* kCurrentLevel = "currentlevel";
constexpr const char* kUnlockLevel = "UnlockLevel";
engine::Settings& Store() {
    return engine::World::Current().settings();
}
}  // namespace

int PlayerPrefsManager::CurrentLevel() {
    return Store().GetInt(kCurrentLevel);
}

void PlayerPrefsManager::SetCurrentLevel(int value) {
    Store().SetInt(kCurrentLevel, value);
}

int PlayerPrefsManager::UnlockedLevel() {
    return Store().GetInt(kUnlockLevel);
}

void PlayerPrefsManager::SetUnlockedLevel(int value) {
    Store().SetInt(kUnlockLevel, std::min(value, totallevels));
}

void UnlockNextLevel() {
    if (PlayerPrefsManager::CurrentLevel() == PlayerPrefsManager::UnlockedLevel()) {
        PlayerPrefsManager::SetUnlockedLevel(PlayerPrefsManager::UnlockedLevel() + 1);
    }
}

}  // namespace game
