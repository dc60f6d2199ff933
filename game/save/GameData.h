#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The player's record in the save file. Each class keeps exactly these members in this order,
// which is also their order in the file. Class members and array slots may be empty (null in the
// file): a record read from a file holds whatever the file held.

struct PlayerData {
    std::int32_t PlayerCoins = 0;

    explicit PlayerData(int Coins) : PlayerCoins(Coins) {}
    bool operator==(const PlayerData&) const = default;
};

struct CharacterData {
    std::int32_t CurrentCharacter = 0;

    explicit CharacterData(int currentcharacter) : CurrentCharacter(currentcharacter) {}
    bool operator==(const CharacterData&) const = default;
};

struct WeaponSelectionData {
    std::string Name = "Weapon";
    bool unlock = false;

    explicit WeaponSelectionData(bool isunlock) : unlock(isunlock) {}
    bool operator==(const WeaponSelectionData&) const = default;
};

struct WeaponCategoriesData {
    std::vector<std::optional<WeaponSelectionData>> Weapon;

    /// `size` empty slots, for the caller to fill.
    explicit WeaponCategoriesData(int size);
    bool operator==(const WeaponCategoriesData&) const = default;
};

struct WeaponData {
    std::int32_t CurrentLightWeapon = 0;
    std::int32_t CurrentHeavyWeapon = 0;
    std::int32_t CurrentRangedWeapon = 0;
    std::vector<std::optional<WeaponCategoriesData>> m_Weapons;

    /// Two categories of five weapons each, the first of each unlocked.
    WeaponData();
    bool operator==(const WeaponData&) const = default;
};

struct LevelData {
    std::string LevelSceneName;
    bool Unlock = false;

    LevelData(std::string sceneName, bool isUnlock)
        : LevelSceneName(std::move(sceneName)), Unlock(isUnlock) {}
    bool operator==(const LevelData&) const = default;
};

struct EpisodeData {
    std::int32_t EpisodeTotalLevel = 0;
    bool Unlock = false;
    std::vector<std::optional<LevelData>> m_LevelData;

    /// `TotalLevel` empty level slots (none for a negative count), for the caller to fill.
    EpisodeData(int TotalLevel, bool isUnlock);
    bool operator==(const EpisodeData&) const = default;
};

/// The root of the save file.
struct GameData {
    std::optional<PlayerData> m_PlayerData = PlayerData(0);
    std::optional<CharacterData> m_CharacterData = CharacterData(0);
    std::optional<WeaponData> m_WeaponData = WeaponData();
    std::int32_t CurrentEpisode = 0;
    std::int32_t CurrentLevel = 0;
    std::vector<std::optional<EpisodeData>> m_EpisodeData;

    /// The default record: no coins, character 0, the default weapons, and one open episode of
    /// ten levels "Level1" to "Level10" of which only the first is open.
    GameData();
    bool operator==(const GameData&) const = default;
};

}  // namespace game
