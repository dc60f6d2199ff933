/*
 * Keeps one save record in memory and routes its changes to the save file. Awake settles which
 * instance survives and fills Data; later operations edit Data in place and, apart from
 * UnlockNextLevel, write it through SaveLoadData. Episode and Level are the shared gates for
 * indexes: they check the range and the slot, log under the calling operation's name and return
 * null, so their callers test for null alone. References into Data must not be used after
 * SaveAndReload, which may replace the whole record.
 */
#include "game/save/DataManager.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/save/SaveLoadData.h"

namespace game {

void DataManager::Awake() {
    Initialized();
}

void DataManager::Initialized() {
    // A second instance leaves before it touches the file or Data, so the record of the one
    // already stored stays the one in use.
    if (DataManager* stored = Instance(); stored != nullptr && stored != this) {
        engine::World::Current().Destroy(gameObject());
        return;
    }
    StoreInstance(this);
    engine::SceneManager::Current().DontDestroyOnLoad(gameObject());
    // Runs before this object's first load or save, so what an interrupted save left behind is
    // gone by then.
    SaveLoadData::RemoveStaleTemporaries(SaveLoadData::FilePath());
    if (SaveLoadData::FileCheck()) {
        Data = SaveLoadData::LoadData();
        if (Data) {
            engine::Log::Info("Load From file");
            return;
        }
    }
    // No file, or one that could not be read and now lies aside: the game goes on with the
    // default record.
    Data = GameData();
    // Written at once, so the next start finds a file. If the unreadable file could not be moved
    // aside, SaveData refuses and the default record lives in memory alone.
    SaveLoadData::SaveData(*Data);
    engine::Log::Info("Default");
}

int DataManager::GetCoins() const {
    // Two checks, because a loaded record may itself hold a null m_PlayerData.
    if (!Data || !Data->m_PlayerData) {
        engine::Log::Error("DataManager.GetCoins: the record holds no player data");
        return 0;
    }
    return Data->m_PlayerData->PlayerCoins;
}

void DataManager::SetCoins(int coins, engine::Text* text) {
    if (!Data || !Data->m_PlayerData) {
        engine::Log::Error("DataManager.SetCoins: the record holds no player data");
        return;
    }
    // Wraps round past the ends of the range, as the stored 32-bit number does.
    std::int32_t& total = Data->m_PlayerData->PlayerCoins;
    // Added as unsigned numbers because signed overflow is undefined in C++. A total of 10 with
    // coins = -3 adds 4294967293 and wraps to 7; 2147483647 plus 1 gives -2147483648.
    total = static_cast<std::int32_t>(static_cast<std::uint32_t>(total) +
                                      static_cast<std::uint32_t>(coins));
    // The label is set before saving, so it shows the new total even when the write fails.
    if (text != nullptr) {
        text->text = "X" + std::to_string(total);
    }
    SaveAndReload();
}

void DataManager::Save() {
    if (!Data) {
        engine::Log::Error("DataManager.Save: no record is loaded, so nothing is saved");
        return;
    }
    SaveLoadData::SaveData(*Data);
}

void DataManager::Load() {
    // Replaces Data whatever the outcome: an unreadable file also leaves it empty, and unsaved
    // changes in memory are dropped.
    Data = SaveLoadData::LoadData();
}

void DataManager::SaveAndLoad() {
    if (!Data) {
        engine::Log::Error("DataManager.SaveAndLoad: no record is loaded, so nothing is saved");
        return;
    }
    SaveAndReload();
}

// Callers must have checked that Data holds a record, since it is dereferenced here without a
// test. Data is replaced after both the write and the read succeed; if either fails, the record in
// memory stays.
void DataManager::SaveAndReload() {
    if (!SaveLoadData::SaveData(*Data)) {
        return;
    }
    if (std::optional<GameData> loaded = SaveLoadData::LoadData()) {
        Data = std::move(loaded);
    }
}

// Returns a pointer into Data, valid until Data is replaced. The slot is tested as well as the
// range, because a file may hold null episodes.
const EpisodeData* DataManager::Episode(int index, const char* operation) const {
    if (!Data) {
        engine::Log::Error(std::string("DataManager.") + operation + ": no record is loaded");
        return nullptr;
    }
    // The bound is the number of slots in the array, not the EpisodeTotalLevel style of stored
    // count, so an index that passes can be used directly.
    const auto count = static_cast<int>(Data->m_EpisodeData.size());
    if (index < 0 || index >= count) {
        engine::Log::Error(std::string("DataManager.") + operation + ": episode " +
                           std::to_string(index) + " is not one of the record's " +
                           std::to_string(count) + " episodes");
        return nullptr;
    }
    const std::optional<EpisodeData>& episode =
        Data->m_EpisodeData[static_cast<std::size_t>(index)];
    if (!episode) {
        engine::Log::Error(std::string("DataManager.") + operation + ": episode " +
                           std::to_string(index) + " is empty");
        return nullptr;
    }
    return &*episode;
}

// The episode must come from Episode with the same episodeIndex, which serves here for the error
// text alone.
const LevelData* DataManager::Level(const EpisodeData& episode, int episodeIndex, int index,
                                    const char* operation) const {
    const auto count = static_cast<int>(episode.m_LevelData.size());
    const std::string where = std::string("DataManager.") + operation + ": level " +
                              std::to_string(index) + " of episode " + std::to_string(episodeIndex);
    if (index < 0 || index >= count) {
        engine::Log::Error(where + " is not one of its " + std::to_string(count) + " levels");
        return nullptr;
    }
    const std::optional<LevelData>& level = episode.m_LevelData[static_cast<std::size_t>(index)];
    if (!level) {
        engine::Log::Error(where + " is empty");
        return nullptr;
    }
    return &*level;
}

bool DataManager::LevelIsUnlock(int Episodeindex, int Levelindex) const {
    const EpisodeData* episode = Episode(Episodeindex, "LevelIsUnlock");
    // Level is skipped when Episode gave null, so a bad episode index logs one error and not two.
    const LevelData* level =
        episode != nullptr ? Level(*episode, Episodeindex, Levelindex, "LevelIsUnlock") : nullptr;
    return level != nullptr && level->Unlock;
}

std::string DataManager::CurrentLevelScene() const {
    // The 0 is a placeholder for an empty Data: Episode then logs and returns null before it looks
    // at the index, and Data->CurrentLevel below is not reached.
    const int episodeIndex = Data ? Data->CurrentEpisode : 0;
    const EpisodeData* episode = Episode(episodeIndex, "CurrentLevelScene");
    const LevelData* level =
        episode != nullptr ? Level(*episode, episodeIndex, Data->CurrentLevel, "CurrentLevelScene")
                           : nullptr;
    return level != nullptr ? level->LevelSceneName : std::string();
}

void DataManager::UnlockNextLevel() {
    const int episodeIndex = Data ? Data->CurrentEpisode : 0;
    const EpisodeData* episode = Episode(episodeIndex, "UnlockNextLevel");
    if (episode == nullptr) {
        return;
    }
    const int next = Data->CurrentLevel + 1;
    // Finishing the last level is an expected case and gets a warning instead of Level's error.
    // With ten levels, CurrentLevel 9 gives next = 10, which equals the size, and nothing changes.
    if (Data->CurrentLevel >= 0 && next == static_cast<int>(episode->m_LevelData.size())) {
        engine::Log::Warning("DataManager.UnlockNextLevel: level " +
                             std::to_string(Data->CurrentLevel) + " is the last of episode " +
                             std::to_string(episodeIndex) + ", so there is no next level to open");
        return;
    }
    // Level hands out a const pointer, so it serves as the check, and the write goes through Data
    // again with the indexes it has just accepted.
    if (Level(*episode, episodeIndex, next, "UnlockNextLevel") != nullptr) {
        Data->m_EpisodeData[static_cast<std::size_t>(episodeIndex)]
            ->m_LevelData[static_cast<std::size_t>(next)]
            ->Unlock = true;
    }
}

void DataManager::UnlockAllLevels(int episode) {
    if (Episode(episode, "UnlockAllLevels") == nullptr) {
        return;
    }
    // Empty slots are passed over, and the episode's own Unlock flag is left as it was.
    for (std::optional<LevelData>& level :
         Data->m_EpisodeData[static_cast<std::size_t>(episode)]->m_LevelData) {
        if (level) {
            level->Unlock = true;
        }
    }
    SaveAndReload();
}

void DataManager::UnlockAllWeapons() {
    if (!Data || !Data->m_WeaponData) {
        engine::Log::Error("DataManager.UnlockAllWeapons: the record holds no weapon data");
        return;
    }
    // Null categories and null weapons are skipped, so one gap in the record does not keep the
    // others locked.
    for (std::optional<WeaponCategoriesData>& category : Data->m_WeaponData->m_Weapons) {
        if (!category) {
            continue;
        }
        for (std::optional<WeaponSelectionData>& weapon : category->Weapon) {
            if (weapon) {
                weapon->unlock = true;
            }
        }
    }
    SaveAndReload();
}

namespace {
const bool kRegistered = engine::RegisterType<DataManager, engine::Behaviour>(
    "DataManager", [](engine::TypeBuilder<DataManager>& t) {
        t.Method("Save", &DataManager::Save)
            .Method("Load", &DataManager::Load)
            .Method("SaveAndLoad", &DataManager::SaveAndLoad)
            .Method("UnlockNextLevel", &DataManager::UnlockNextLevel)
            .Method("UnlockAllLevels", &DataManager::UnlockAllLevels)
            .Method("UnlockAllWeapons", &DataManager::UnlockAllWeapons);
    });
}  // namespace

}  // namespace game
