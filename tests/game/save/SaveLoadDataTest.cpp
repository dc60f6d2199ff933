/*
 * Checks how SaveLoadData turns a GameData record into bytes and back, and how it treats the file
 * that holds them. The format tests compare with stored streams and with altered ones; the file
 * tests save, load and look at the folder and the log. They hold it to two rules: a file that
 * cannot be read is moved aside, never overwritten, and an interrupted save leaves a whole record
 * behind. Deserialize returns either a record or the reason as text, while LoadData returns an
 * empty optional and logs the reason.
 */
#include "game/save/SaveLoadData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "engine/settings/Settings.h"
#include "tests/interop/SaveRecords.h"
#include "tests/support/AllocationMeter.h"
#include "tests/support/FileFaults.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using game::GameData;
using game::SaveLoadData;
using testing_support::FileNames;
using testing_support::ReadBytes;
using testing_support::SaveCorpusFile;
using testing_support::SaveRecord;
using testing_support::WriteBytes;

class SaveLoadDataTest : public testing_support::WorldTest {
protected:
    SaveLoadDataTest() { MakeWorld(); }
    // The folder of the current world's save file, where kept and temporary files turn up as well.
    fs::path Folder() { return SaveLoadData::FilePath().parent_path(); }
};

TEST_F(SaveLoadDataTest, StreamsOfTheDotNetRuntimeReadAsItsRecordsAndOursMatchTheirBytes) {
    for (const std::string kind : {"default", "changed", "shared", "nulls"}) {
        for (const std::string& types : testing_support::kSaveTypeStyles) {
            SCOPED_TRACE(kind + ", types " + types);
            const std::string corpus = ReadBytes(SaveCorpusFile(kind, types));
            ASSERT_FALSE(corpus.empty());
            const auto read = SaveLoadData::Deserialize(corpus, kind);
            ASSERT_TRUE(std::holds_alternative<GameData>(read)) << std::get<std::string>(read);
            EXPECT_TRUE(std::get<GameData>(read) == SaveRecord(kind));
            // We write every class with its members' types. The shared stream refers to one
            // category object from two slots; our record holds two equal copies, which we write
            // as two objects.
            if (types == "full" && kind != "shared") {
                EXPECT_EQ(SaveLoadData::Serialize(SaveRecord(kind)), corpus);
            }
        }
    }
}

TEST_F(SaveLoadDataTest, AStreamWithoutMemberTypesNamesOnlyTheRecordsClasses) {
    // The default record's stream without types, with one class renamed and one member renamed:
    // neither has types the reader could take.
    const std::string corpus = ReadBytes(SaveCorpusFile("default", "when-needed"));
    // Each replacement is as long as what it replaces, one leading byte and the name: 11 bytes for
    // the class, 12 for the member. Nothing after it shifts, so the name is the only thing wrong
    // with the stream.
    std::string otherClass = corpus;
    otherClass.replace(otherClass.find("\x0aPlayerData"), 11, "\x0aPlayerDatX");
    std::string otherMember = corpus;
    otherMember.replace(otherMember.find("\x0bPlayerCoins"), 12, "\x0bPlayerCoinZ");
    // std::get throws if the stream was read as a record after all, which fails the test.
    EXPECT_EQ(std::get<std::string>(SaveLoadData::Deserialize(otherClass, "Koravelle.Data")),
              "Koravelle.Data: offset 227: class PlayerDatX is written without its members' "
              "types, and it is not a class the reader knows");
    EXPECT_EQ(std::get<std::string>(SaveLoadData::Deserialize(otherMember, "Koravelle.Data")),
              "Koravelle.Data: offset 227: class PlayerData has no member PlayerCoinZ");
}

TEST_F(SaveLoadDataTest, ARecordSavedIsLoadedBackAndTheFilePathIsBesideTheSettings) {
    EXPECT_EQ(SaveLoadData::FilePath(),
              world().Settings().FilePath().parent_path() / "Koravelle.Data");
    EXPECT_FALSE(SaveLoadData::FileCheck());
    ASSERT_TRUE(SaveLoadData::SaveData(SaveRecord("changed")));
    EXPECT_TRUE(SaveLoadData::FileCheck());
    const std::optional<GameData> loaded = SaveLoadData::LoadData();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(*loaded == SaveRecord("changed"));
    // The record is the only file left in the folder, so the save has cleared away its temporary
    // file.
    EXPECT_EQ(FileNames(Folder()), std::vector<std::string>{"Koravelle.Data"});
}

TEST_F(SaveLoadDataTest, AMissingFileLogsNoFileFound) {
    EXPECT_FALSE(SaveLoadData::LoadData().has_value());
    // Compares the whole list: a missing file gives this one error and no other.
    EXPECT_EQ(log->Texts(engine::LogLevel::Error), std::vector<std::string>{"No File Found"});
}

TEST_F(SaveLoadDataTest, AnUnreadableFileIsKeptAsideUnderAFreeNameWithTheReason) {
    const std::string valid = SaveLoadData::Serialize(GameData());
    // The second episode flag typed as a signed byte: the stream is sound, the record is not.
    std::string retyped = valid;
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end: 1 + 11 + 5 = 17. The next line changes the last of these bytes.
    const std::string episodeTypes("\x0bm_LevelData\x00\x00\x04\x08\x01", 17);
    retyped[retyped.find(episodeTypes) + episodeTypes.size() - 1] = '\x0a';
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The cases go from no stream at all to a readable stream with one wrong member, and each has
    // its own reason. The root's name is overwritten with one of the same 8 letters' length, so
    // the stream stays readable up to the check of the root.
    const std::vector<Case> cases = {
        {"empty", "", "Koravelle.Data: offset 0: the stream is empty"},
        {"cut short", valid.substr(0, valid.size() / 2), "Koravelle.Data: offset "},
        {"text", "{\"coins\": 5}", "does not start with a SerializationHeader"},
        {"another class as root", SaveLoadData::Serialize(GameData()).replace(0x63, 8, "GameDat_"),
         "the root is not a GameData"},
        {"a member of another type", retyped,
         "Koravelle.Data: GameData.m_EpisodeData[0].Unlock is not a Boolean"},
    };
    std::vector<std::string> expected = {"Koravelle.Data"};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        log->Clear();
        WriteBytes(SaveLoadData::FilePath(), cases[i].bytes);
        EXPECT_FALSE(SaveLoadData::LoadData().has_value()) << cases[i].what;
        // The first kept file is named .broken, and later ones get the next free number: case 1
        // becomes .broken.1 and case 4 .broken.4. The folder below therefore becomes .broken.5.
        const std::string kept =
            "Koravelle.Data.broken" + (i == 0 ? std::string() : "." + std::to_string(i));
        EXPECT_EQ(ReadBytes(Folder() / kept), cases[i].bytes) << cases[i].what;
        EXPECT_TRUE(log->Contains(cases[i].reason, engine::LogLevel::Error)) << cases[i].what;
        EXPECT_TRUE(log->Contains("kept it as '" + (Folder() / kept).string() + "'",
                                  engine::LogLevel::Error))
            << cases[i].what;
        expected.push_back(kept);
    }
    // A folder in the file's place is moved aside too, and nothing kept is overwritten.
    fs::create_directories(SaveLoadData::FilePath());
    EXPECT_FALSE(SaveLoadData::LoadData().has_value());
    EXPECT_TRUE(fs::is_directory(Folder() / "Koravelle.Data.broken.5"));
    // Puts a file back in the place that the folder has left, so the final listing holds the
    // record and all six kept entries.
    ASSERT_TRUE(SaveLoadData::SaveData(GameData()));
    std::sort(expected.begin(), expected.end());
    expected.push_back("Koravelle.Data.broken.5");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FileNames(Folder()), expected);
}

TEST_F(SaveLoadDataTest, WhatIsNotARegularFileWithinTheLimitIsKeptAsideUnread) {
    for (const testing_support::StandIn standIn : testing_support::kStandIns) {
        SCOPED_TRACE(testing_support::Name(standIn));
        // Each kind gets its own folder, so that every kept file has the plain .broken name.
        const fs::path file = data.path() / testing_support::Name(standIn) / "Koravelle.Data";
        testing_support::MakeStandIn(file, standIn);
        log->Clear();
        std::optional<GameData> loaded;
        {
            testing_support::AllocationMeter meter;
            loaded = SaveLoadData::LoadData(file);
            // The peak must stay below 64 KiB, a quarter of the largest file allowed, so the check
            // has to come before any buffer for the contents is made.
            EXPECT_LT(meter.Peak(), 64 * 1024) << "nothing of the file is read";
        }
        EXPECT_FALSE(loaded.has_value());
        const fs::path kept = file.string() + ".broken";
        EXPECT_TRUE(fs::symlink_status(kept).type() != fs::file_type::not_found);
        // Without following links, so even a link that leads nowhere must be gone from the old
        // place.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        const std::vector<std::string> errors = log->Texts(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("'" + file.string() + "' cannot be read (" +
                                 (standIn == testing_support::StandIn::HugeFile
                                      ? "too large: 2147483648 bytes, more than the 262144 bytes "
                                        "(256 KiB) such a file may be"
                                      : "not a regular file")),
                  std::string::npos)
            << errors[0];
    }
}

TEST_F(SaveLoadDataTest, RunningOutOfMemoryWhileReadingIsAnUnreadableFileKeptAside) {
    // Fails one allocation after another point of the read, from the first on, until a read
    // needs no more than it was given.
    const fs::path file = SaveLoadData::FilePath();
    // Each round allows 997 more than the last before an allocation fails. The loop ends with the
    // first read that does not fail, and the limit of 1000 reads stops it should that never
    // happen.
    for (std::size_t past = 0, reads = 0;; past += 997, ++reads) {
        SCOPED_TRACE(past);
        ASSERT_LT(reads, 1000u);
        // Saved anew each round, because the failed read before has moved the file aside.
        ASSERT_TRUE(SaveLoadData::SaveData(SaveRecord("changed")));
        log->Clear();
        std::optional<GameData> loaded;
        bool failed = false;
        {
            // The meter lives in its own block, so the limit is lifted before the log and the
            // files are checked.
            testing_support::AllocationMeter meter;
            meter.FailPast(past);
            ASSERT_NO_THROW(loaded = SaveLoadData::LoadData(file));
            failed = meter.Failed();
        }
        if (!failed) {
            ASSERT_TRUE(loaded.has_value());
            EXPECT_TRUE(*loaded == SaveRecord("changed"));
            // Guards the test itself: several reads must have failed before one succeeded, or
            // hardly any point was tried.
            EXPECT_GT(reads, 3u);
            break;
        }
        EXPECT_FALSE(loaded.has_value());
        EXPECT_TRUE(
            log->Contains("'" + file.string() + "' cannot be read (", engine::LogLevel::Error));
        EXPECT_TRUE(log->Contains("not enough memory", engine::LogLevel::Error));
        const fs::path kept = Folder() / "Koravelle.Data.broken";
        EXPECT_EQ(ReadBytes(kept), SaveLoadData::Serialize(SaveRecord("changed")));
        // Frees the .broken name, since the next failure would otherwise be kept under a numbered
        // one.
        fs::remove(kept);
    }
}

TEST_F(SaveLoadDataTest, AFailedSaveKeepsTheOldFileWholeAndSaysWhy) {
    ASSERT_TRUE(SaveLoadData::SaveData(GameData()));
    const std::string before = ReadBytes(SaveLoadData::FilePath());
    {
        // Writing stops at 100 bytes, less than the record needs, so the save breaks off in the
        // temporary file. The limit ends with the block, before the old file is read back.
        const testing_support::FileSizeLimit full(100);
        EXPECT_FALSE(SaveLoadData::SaveData(SaveRecord("changed")));
    }
    EXPECT_EQ(ReadBytes(SaveLoadData::FilePath()), before);
    EXPECT_TRUE(log->Contains("cannot write the temporary file", engine::LogLevel::Error));
    EXPECT_EQ(FileNames(Folder()), std::vector<std::string>{"Koravelle.Data"});
}

TEST_F(SaveLoadDataTest, AKillDuringASaveLeavesTheOldOrTheNewRecordWhole) {
    const fs::path file = SaveLoadData::FilePath();
    ASSERT_TRUE(SaveLoadData::SaveData(GameData(), file));
    // A fixed seed, so each run draws the same numbers.
    std::mt19937 random(20261223);
    int lastSaved = 0;
    for (int round = 0; round < 25; ++round) {
        bool killed = false;
        // The callback saves without end, one coin more each time, and reports a number only once
        // its save has succeeded. It never returns by itself; the kill ends it, and the last
        // number reported comes back here.
        lastSaved = testing_support::KillWhileSaving(
            random, lastSaved,
            [&](const std::function<void(int)>& saved) {
                GameData record;
                for (int coins = lastSaved + 1;; ++coins) {
                    record.m_PlayerData->PlayerCoins = coins;
                    if (SaveLoadData::SaveData(record, file)) {
                        saved(coins);
                    }
                }
            },
            killed);
        ASSERT_TRUE(killed) << "round " << round;

        log->Clear();
        // A kill can leave a temporary file behind. It is cleared away as at a launch, before the
        // folder is expected to hold the record alone.
        SaveLoadData::RemoveStaleTemporaries(file);
        const std::optional<GameData> loaded = SaveLoadData::LoadData(file);
        ASSERT_TRUE(loaded.has_value()) << "round " << round;
        const int stored = loaded->m_PlayerData->PlayerCoins;
        // The save under way when the kill came may or may not have made it.
        EXPECT_TRUE(stored == lastSaved || stored == lastSaved + 1)
            << "round " << round << ": stored " << stored << ", last saved " << lastSaved;
        EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << "round " << round;
        EXPECT_EQ(FileNames(Folder()), std::vector<std::string>{"Koravelle.Data"});
        // Goes on from what the file holds, so the next round's first save is again one higher.
        lastSaved = stored;
    }
    // More saves than rounds, so the kills did not all come before the first save was done.
    EXPECT_GT(lastSaved, 25);
}

}  // namespace
