/*
 * Builds the default record, used when no save can be loaded. The reader in SaveLoadData.cpp also
 * starts from these constructors and then replaces what they filled in.
 */
#include "game/save/GameData.h"

#include <algorithm>

namespace game {

namespace {

constexpr int kWeaponCategories = 2;
constexpr int kWeaponsPerCategory = 5;
constexpr int kLevelsPerEpisode = 10;

}  // namespace

// A negative size counts as 0; cast directly to size_t, -1 would become an enormous length.
WeaponCategoriesData::WeaponCategoriesData(int size)
    : Weapon(static_cast<std::size_t>(std::max(size, 0))) {
}

WeaponData::WeaponData() {
    for (int category = 0; category < kWeaponCategories; ++category) {
        WeaponCategoriesData weapons(kWeaponsPerCategory);
        for (int i = 0; i < kWeaponsPerCategory; ++i) {
            weapons.Weapon[static_cast<std::size_t>(i)] = WeaponSelectionData(i == 0);
        }
        m_Weapons.emplace_back(std::move(weapons));
    }
}

EpisodeData::EpisodeData(int TotalLevel, bool isUnlock)
    : EpisodeTotalLevel(TotalLevel),
      Unlock(isUnlock),
      m_LevelData(static_cast<std::size_t>(std::max(TotalLevel, 0))) {
}

GameData::GameData() {
    EpisodeData episode(kLevelsPerEpisode, true);
    for (int i = 0; i < kLevelsPerEpisode; ++i) {
        // Slots count from 0 and names from 1, so slot 9 holds Level10.
        episode.m_LevelData[static_cast<std::size_t>(i)] =
            LevelData("Level" + std::to_string(i + 1), i == 0);
    }
    m_EpisodeData.emplace_back(std::move(episode));
}

}  // namespace game
