/*
 * Checks DataManager against a real save file, across several launches of the game. Launch makes a
 * world, carries the previous world's file over and opens a scene whose DataManager loads it; the
 * tests then change the record and compare memory with the disk through Stored. Some operations
 * save at once and others change memory alone, and a new launch tells them apart. The damaged-file
 * tests alter the file between launches and expect a default record, with the old file kept under
 * another name.
 */
#include "game/save/DataManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/save/SaveLoadData.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using game::DataManager;
using game::GameData;
using game::SaveLoadData;
using testing_support::ReadBytes;

/// A world whose scenes "Menu" and "Play" each hold a DataManager.
class DataManagerTest : public testing_support::WorldTest {
protected:
    /// Makes a world over the same data folder as the previous one (as the next launch of the
    /// game), runs `beforeStart`, opens "Menu" and returns its DataManager.
    DataManager& Launch(const std::function<void()>& beforeStart = {}) {
        // Asked before MakeWorld, because FilePath follows the current world's data folder. On the
        // first launch there is no earlier file to carry over.
        const fs::path previous = worlds_ > 0 ? SaveLoadData::FilePath() : fs::path();
        MakeWorld();
        ++worlds_;
        if (!previous.empty() && fs::exists(previous)) {
            fs::create_directories(SaveLoadData::FilePath().parent_path());
            fs::copy_file(previous, SaveLoadData::FilePath());
        }
        for (const char* name : {"Menu", "Play"}) {
            world().Scenes().RegisterScene(name, [name](engine::Scene& scene) {
                scene.CreateObject(std::string(name) + " Data").AddComponent<DataManager>();
            });
        }
        // Runs after the old file has been copied and before a DataManager exists, so a test can
        // replace the file that is about to be loaded.
        if (beforeStart) {
            beforeStart();
        }
        // Cleared last, so that a check of the log sees this launch's loading and nothing from
        // before.
        log->Clear();
        world().Scenes().LoadScene("Menu");
        Step();
        return *DataManager::Instance();
    }

    // Reads the record from the disk and not from the manager, which is how a test tells a saved
    // change from one in memory. On an unreadable file it fails the test and returns a default
    // record so the caller can go on. The message may call std::get because it is evaluated only
    // after a failure.
    GameData Stored() {
        const auto read =
            SaveLoadData::Deserialize(ReadBytes(SaveLoadData::FilePath()), "Koravelle.Data");
        EXPECT_TRUE(std::holds_alternative<GameData>(read)) << std::get<std::string>(read);
        return std::holds_alternative<GameData>(read) ? std::get<GameData>(read) : GameData();
    }

private:
    int worlds_ = 0;
};

TEST_F(DataManagerTest, FirstLaunchWritesTheDefaultRecordAndTheNextReadsIt) {
    DataManager& first = Launch();
    EXPECT_TRUE(log->Contains("Default", engine::LogLevel::Info));
    ASSERT_TRUE(first.Data.has_value());
    EXPECT_TRUE(*first.Data == GameData());
    EXPECT_EQ(ReadBytes(SaveLoadData::FilePath()), SaveLoadData::Serialize(GameData()));
    // Makes the stored record differ from the default, so the 7 read after the next launch must
    // have come from the file.
    first.SetCoins(7, nullptr);

    DataManager& second = Launch();
    EXPECT_TRUE(log->Contains("Load From file", engine::LogLevel::Info));
    EXPECT_FALSE(log->Contains("Default", engine::LogLevel::Info));
    EXPECT_EQ(second.GetCoins(), 7);
}

TEST_F(DataManagerTest, CoinsAreAddedShownAndSaved) {
    DataManager& store = Launch();
    engine::Text& label = world().CreateObject("Coins").AddComponent<engine::Text>();
    store.SetCoins(50, &label);
    EXPECT_EQ(label.text, "X50");
    EXPECT_EQ(Stored().m_PlayerData->PlayerCoins, 50);
    // A negative amount is subtracted: 50 - 20 = 30. Without a label nothing is shown, so the text
    // still reads X50 although the total has changed.
    store.SetCoins(-20, nullptr);
    EXPECT_EQ(label.text, "X50");
    EXPECT_EQ(store.GetCoins(), 30);
    EXPECT_EQ(Stored().m_PlayerData->PlayerCoins, 30);
    // Past the top of the 32-bit range the total wraps round, as the stored number does.
    store.SetCoins(2147483647, nullptr);
    // 30 + 2147483647 = 2147483677, and less 4294967296 that is -2147483619.
    EXPECT_EQ(store.GetCoins(), -2147483619);
}

TEST_F(DataManagerTest, LevelsAreReadAndOpenedWithinTheTable) {
    DataManager& store = Launch();
    EXPECT_TRUE(store.LevelIsUnlock(0, 0));
    EXPECT_FALSE(store.LevelIsUnlock(0, 1));
    EXPECT_EQ(store.CurrentLevelScene(), "Level1");

    // The next level opens in memory only: the next launch reads it locked again.
    store.UnlockNextLevel();
    EXPECT_TRUE(store.LevelIsUnlock(0, 1));
    EXPECT_FALSE(Stored().m_EpisodeData[0]->m_LevelData[1]->Unlock);
    // This launch replaces the world, so `store` must not be used below; the new manager is
    // fetched from Instance.
    EXPECT_FALSE(Launch().LevelIsUnlock(0, 1));

    DataManager& again = *DataManager::Instance();
    // Unlike UnlockNextLevel, this saves at once, so the opened levels are looked for in the file.
    again.UnlockAllLevels(0);
    const GameData stored = Stored();
    for (const auto& level : stored.m_EpisodeData[0]->m_LevelData) {
        EXPECT_TRUE(level->Unlock) << level->LevelSceneName;
    }
}

TEST_F(DataManagerTest, IndicesOutsideTheTableAreLoggedErrorsWithSafeResults) {
    DataManager& store = Launch();
    const std::string before = ReadBytes(SaveLoadData::FilePath());
    struct Case {
        int episode;
        int level;
        const char* error;
    };
    // One index just past the end and one below zero, for episodes and levels alike: with 1
    // episode and 10 levels these are 1, 10 and -1. Each gives false and an error naming the index
    // and the size.
    const std::vector<Case> cases = {
        {1, 0, "DataManager.LevelIsUnlock: episode 1 is not one of the record's 1 episodes"},
        {-1, 0, "episode -1 is not one of the record's 1 episodes"},
        {0, 10, "DataManager.LevelIsUnlock: level 10 of episode 0 is not one of its 10 levels"},
        {0, -1, "level -1 of episode 0 is not one of its 10 levels"},
    };
    for (const Case& c : cases) {
        log->Clear();
        EXPECT_FALSE(store.LevelIsUnlock(c.episode, c.level)) << c.error;
        EXPECT_TRUE(log->Contains(c.error, engine::LogLevel::Error)) << c.error;
    }
    // The current position is set past the table in memory, so the operations that rely on it must
    // check it as they check their arguments.
    store.Data->CurrentLevel = 12;
    EXPECT_EQ(store.CurrentLevelScene(), "");
    EXPECT_TRUE(log->Contains("DataManager.CurrentLevelScene: level 12", engine::LogLevel::Error));
    store.Data->CurrentEpisode = 3;
    store.UnlockNextLevel();
    store.UnlockAllLevels(3);
    EXPECT_TRUE(log->Contains("DataManager.UnlockAllLevels: episode 3", engine::LogLevel::Error));

    // At the last level there is no next one: nothing changes and a warning says so.
    store.Data->CurrentEpisode = 0;
    store.Data->CurrentLevel = 9;
    const GameData unchanged = *store.Data;
    store.UnlockNextLevel();
    EXPECT_TRUE(*store.Data == unchanged);
    EXPECT_TRUE(log->Contains("level 9 is the last of episode 0", engine::LogLevel::Warning));
    // None of the calls above may have saved: the file is still byte for byte what the launch
    // wrote.
    EXPECT_EQ(ReadBytes(SaveLoadData::FilePath()), before);
}

TEST_F(DataManagerTest, UnlockingAllWeaponsKeepsTheCurrentWeapons) {
    DataManager& store = Launch();
    // Set in memory without a save; the file holds the 4 because UnlockAllWeapons saves the whole
    // record.
    store.Data->m_WeaponData->CurrentRangedWeapon = 4;
    store.UnlockAllWeapons();
    const GameData stored = Stored();
    EXPECT_EQ(stored.m_WeaponData->CurrentRangedWeapon, 4);
    EXPECT_EQ(stored.m_WeaponData->CurrentLightWeapon, 0);
    // Adds up the unlocked weapons over every category, so the 10 is a total and not a count per
    // category.
    int unlocked = 0;
    for (const auto& category : stored.m_WeaponData->m_Weapons) {
        for (const auto& weapon : category->Weapon) {
            unlocked += weapon->unlock ? 1 : 0;
        }
    }
    EXPECT_EQ(unlocked, 10);
}

TEST_F(DataManagerTest, ADuplicateInALaterSceneRemovesItsObjectAndTheFirstSurvives) {
    DataManager& first = Launch();
    world().Scenes().LoadScene("Play");
    // Gives the load time to finish and the second scene's DataManager time to give way. FindFirst
    // then has to find the first one, still holding its data.
    Step(2);
    EXPECT_EQ(DataManager::Instance().Get(), &first);
    EXPECT_EQ(engine::FindFirst<DataManager>(), &first);
    EXPECT_TRUE(first.Data.has_value());
}

TEST_F(DataManagerTest, ADamagedFileIsKeptAsideAndTheGameGoesOnWithTheDefault) {
    DataManager& store = Launch();
    store.SetCoins(99, nullptr);
    const fs::path file = SaveLoadData::FilePath();
    std::string damaged = ReadBytes(file);
    // Cutting off the last 10 bytes leaves a valid beginning, so the error comes from the stream
    // ending early.
    damaged.resize(damaged.size() - 10);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;

    // Launch copies the damaged file into the new world's folder, so the kept file and the fresh
    // default are both looked for there.
    DataManager& next = Launch();
    EXPECT_TRUE(*next.Data == GameData());
    EXPECT_TRUE(log->Contains("Default", engine::LogLevel::Info));
    const fs::path kept = SaveLoadData::FilePath().string() + ".broken";
    EXPECT_EQ(ReadBytes(kept), damaged);
    EXPECT_TRUE(log->Contains("the stream ends", engine::LogLevel::Error));
    EXPECT_EQ(ReadBytes(SaveLoadData::FilePath()), SaveLoadData::Serialize(GameData()));
}

TEST_F(DataManagerTest, WhatStandsInTheFilesPlaceIsKeptAsideAndTheGameStartsWithTheDefault) {
    for (const testing_support::StandIn standIn : testing_support::kStandIns) {
        SCOPED_TRACE(testing_support::Name(standIn));
        DataManager& store = Launch([standIn] {
            fs::remove(SaveLoadData::FilePath());
            testing_support::MakeStandIn(SaveLoadData::FilePath(), standIn);
        });
        ASSERT_TRUE(store.Data.has_value());
        EXPECT_TRUE(*store.Data == GameData());
        EXPECT_TRUE(log->Contains("Default", engine::LogLevel::Info));
        EXPECT_TRUE(log->Contains("'" + SaveLoadData::FilePath().string() + "' cannot be read (",
                                  engine::LogLevel::Error));
        const fs::path kept = SaveLoadData::FilePath().string() + ".broken";
        EXPECT_TRUE(fs::symlink_status(kept).type() != fs::file_type::not_found);
        EXPECT_EQ(ReadBytes(SaveLoadData::FilePath()), SaveLoadData::Serialize(GameData()));
    }
}

}  // namespace
