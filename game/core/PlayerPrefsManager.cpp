#include "game/core/PlayerPrefsManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/Settings.h"

namespace game {
namespace {
constexpr const char* kCurrentLevel = "currentlevel";
constexpr const char* kUnlockLevel = "UnlockLevel";
engine::Settings& Store() {
    return engine::World::Current().Settings();
}

/// The stored level as it is. Nothing the game writes lies outside the levels, so a value there
/// most likely comes from a damaged or hand-edited file: the warning helps to find it.
int StoredLevel(const char* key) {
    const int level = Store().GetInt(key);
    if (level < 0 || level > PlayerPrefsManager::totallevels) {
        engine::Log::Warning("Stored \"" + std::string(key) + "\" is " + std::to_string(level) +
                             ", outside the levels 0 to " +
                             std::to_string(PlayerPrefsManager::totallevels) + "; check " +
                             Store().FilePath().string());
    }
    return level;
}
}  // namespace

int PlayerPrefsManager::CurrentLevel() {
    return StoredLevel(kCurrentLevel);
}

void PlayerPrefsManager::SetCurrentLevel(int value) {
    Store().SetInt(kCurrentLevel, value);
}

int PlayerPrefsManager::UnlockedLevel() {
    return StoredLevel(kUnlockLevel);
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
