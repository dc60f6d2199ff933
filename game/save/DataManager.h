#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"
#include "game/save/GameData.h"

namespace game {

/// Holds the player's save record for the whole run. The first one created loads the save file
/// (or writes the default record when there is none, or when the file cannot be read) and
/// survives scene loads; one in a scene opened later removes its whole object.
///
/// Every operation runs on the main thread. With no record loaded, or with an episode or level
/// index that names no entry, an operation logs an error and changes nothing (reads give 0,
/// false or an empty name). "Save and reload" writes the file and reads it back into Data; when
/// the write fails, Data keeps the change in memory, so nothing the player did is lost.
class DataManager final : public engine::Behaviour,
                          public Singleton<DataManager, InstanceLookup::SearchLoadedScenes> {
public:
    /// The record in memory; empty until the component is created, or after Load found no file.
    std::optional<GameData> Data;

    void Awake() override;

    int GetCoins() const;
    /// Adds `coins` (negative takes away); `text`, when given, then reads "X" and the new total.
    /// Then saves and reloads.
    void SetCoins(int coins, engine::Text* text);
    void Save();
    /// Data = the file's record (empty when there is none).
    void Load();
    void SaveAndLoad();
    bool LevelIsUnlock(int Episodeindex, int Levelindex) const;
    /// The scene name of level CurrentLevel of episode CurrentEpisode.
    std::string CurrentLevelScene() const;
    /// Opens the level after CurrentLevel in episode CurrentEpisode, in memory only.
    void UnlockNextLevel();
    /// Opens every level of `episode`, then saves and reloads.
    void UnlockAllLevels(int episode);
    /// Unlocks every weapon of every category, then saves and reloads.
    void UnlockAllWeapons();

private:
    void Initialized();
    void SaveAndReload();
    /// The episode at `index`, or null with an error naming `operation`.
    const EpisodeData* Episode(int index, const char* operation) const;
    const LevelData* Level(const EpisodeData& episode, int episodeIndex, int index,
                           const char* operation) const;
};

}  // namespace game
