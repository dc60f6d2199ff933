#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/save/GameData.h"

namespace testing_support {

/// The records that tests/interop/SaveInterop.cs writes for each kind, built on our side.
inline game::GameData SaveRecord(const std::string& kind) {
    game::GameData data;
    if (kind == "changed") {
        data.m_PlayerData->PlayerCoins = -1234567;
        data.m_CharacterData->CurrentCharacter = 3;
        data.m_WeaponData->CurrentHeavyWeapon = 2;
        data.m_WeaponData->m_Weapons[1]->Weapon[3]->unlock = true;
        // In UTF-8 this name is 10 bytes for 6 characters, so a length counted in characters would
        // not match.
        data.m_WeaponData->m_Weapons[0]->Weapon[4]->Name = "Épée ⚔";
        data.CurrentLevel = 4;
        for (int i = 0; i < 5; ++i) {
            data.m_EpisodeData[0]->m_LevelData[static_cast<std::size_t>(i)]->Unlock = true;
        }
        // A .NET length prefix holds 7 bits per byte, so 300 needs two bytes (0xAC 0x02) where
        // lengths up to 127 need one.
        data.m_EpisodeData[0]->m_LevelData[9]->LevelSceneName = std::string(300, 'L');
    } else if (kind == "shared") {
        for (auto& level : data.m_EpisodeData[0]->m_LevelData) {
            level->LevelSceneName = "Shared Name";
        }
        data.m_WeaponData->m_Weapons[0]->Weapon[2]->Name = "Shared Name";
        // Follows the rename above, so category 1 gets "Shared Name" too.
        data.m_WeaponData->m_Weapons[1] = data.m_WeaponData->m_Weapons[0];
    } else if (kind == "nulls") {
        data.m_PlayerData.reset();
        data.m_WeaponData->m_Weapons[1] = game::WeaponCategoriesData(5);
        game::EpisodeData episode(300, false);
        // Only slots 0, 2 and 299 are assigned, which leaves gaps of one slot (1) and of 296 slots
        // (3 to 298).
        episode.m_LevelData[0] = game::LevelData("First", true);
        episode.m_LevelData[2] = game::LevelData("Third", false);
        episode.m_LevelData[299] = game::LevelData("Last", false);
        data.m_EpisodeData = {data.m_EpisodeData[0], std::nullopt, episode};
    } else if (kind != "default") {
        throw std::invalid_argument("no save record of kind " + kind);
    }
    return data;
}

/// The formatter's type styles that the corpus holds streams of: "full" (its default, every
/// class with its members' types) and "when-needed" (classes without them).
inline const std::vector<std::string> kSaveTypeStyles = {"full", "when-needed"};

/// The streams that the .NET runtime's formatter wrote for each kind and type style, kept in the
/// repository ("default.Data", "default.when-needed.Data").
inline std::filesystem::path SaveCorpusFile(const std::string& kind,
                                            const std::string& types = "full") {
    return std::filesystem::path(KORAVELLE_SOURCE_DIR) / "tests/interop/corpus" /
           (kind + (types == "full" ? "" : "." + types) + ".Data");
}

}  // namespace testing_support
