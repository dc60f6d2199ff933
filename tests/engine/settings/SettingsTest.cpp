/*
 * Checks the store of integer settings, which keeps its values in memory and saves them as one
 * JSON object in settings.json. A store reads the file when constructed and writes changes on
 * Flush or at the latest when destroyed, so the tests open a second store on the same folder to
 * see what reached the disk. Content that was read but is invalid gets moved aside and saving goes
 * on; a file that cannot be read, or damage that cannot be moved, is left in place and saving
 * stops. Other tests break a save by permissions, lack of space or a kill, and expect the previous
 * file to stay whole.
 */
#include "engine/settings/Settings.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tests/support/AllocationMeter.h"
#include "tests/support/FileFaults.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileNames;
using testing_support::MakeStandIn;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

/// A fresh temporary directory and a capturing log for each test.
class SettingsTest : public testing::Test {
protected:
    // The folder name joins the test's name and the process id, so tests running side by side in
    // separate processes do not share files. Process ids are reused, hence the removal of anything
    // an earlier run left behind.
    SettingsTest() {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = fs::temp_directory_path() /
                ("koravelle-settings-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        engine::Log::AddSink(log_);
    }
    ~SettingsTest() override {
        // The log outlives the fixture, so the sink must go or later tests would add their lines
        // to it.
        engine::Log::RemoveSink(log_);
        fs::remove_all(root_);
    }

    fs::path root_;
    std::shared_ptr<engine::CaptureSink> log_ = std::make_shared<engine::CaptureSink>();
};

TEST_F(SettingsTest, MissingKeyReadsZeroOrTheFallbackAndCreatesNothing) {
    const engine::Settings settings(root_ / "data");
    EXPECT_EQ(settings.GetInt("currentlevel"), 0);
    EXPECT_EQ(settings.GetInt("currentlevel", 7), 7);
    EXPECT_FALSE(settings.HasKey("currentlevel"));
    EXPECT_EQ(settings.FilePath(), root_ / "data" / "settings.json");
    // Reading must have no effect on the disk: the folder is created by the first save and not by
    // opening the store.
    EXPECT_FALSE(fs::exists(root_ / "data"));
    EXPECT_TRUE(log_->Lines().empty());
}

TEST_F(SettingsTest, ValuesSurviveANewStoreOnTheSameFolder) {
    struct Entry {
        std::string key;
        int value;
    };
    // The entries cover both ends of the int range, a stored zero, which HasKey must tell from a
    // missing key, and the empty string as a key.
    const std::vector<Entry> entries = {
        {"currentlevel", 3}, {"UnlockLevel", INT_MAX}, {"lowest", INT_MIN}, {"zero", 0}, {"", 5}};
    const fs::path folder = root_ / "nested" / "data";
    {
        // No Flush is called in this scope, so the values can reach the second store only if the
        // destructor saves them.
        engine::Settings settings(folder);
        for (const Entry& e : entries) {
            settings.SetInt(e.key, e.value);
        }
        settings.SetInt("gone", 1);
        settings.DeleteKey("gone");
        EXPECT_EQ(settings.GetInt("gone", -1), -1);
    }
    EXPECT_EQ(FileNames(folder), std::vector<std::string>{"settings.json"}) << "no temporary left";
    EXPECT_TRUE(nlohmann::json::parse(ReadBytes(folder / "settings.json")).is_object());
    {
        engine::Settings settings(folder);
        for (const Entry& e : entries) {
            EXPECT_TRUE(settings.HasKey(e.key)) << e.key;
            // With -1 as the fallback, a key that was lost cannot pass for the stored 0.
            EXPECT_EQ(settings.GetInt(e.key, -1), e.value) << e.key;
        }
        EXPECT_FALSE(settings.HasKey("gone"));
        settings.DeleteAll();
    }
    // DeleteAll has to reach the file as well; otherwise this new store would read the old values
    // back.
    EXPECT_FALSE(engine::Settings(folder).HasKey("currentlevel"));
    EXPECT_TRUE(log_->Lines().empty());
}

TEST_F(SettingsTest, KeyThatIsNotUtf8DoesNotStopTheOtherKeysBeingSaved) {
    {
        engine::Settings settings(root_);
        // The byte e9 is an accented letter in Latin-1 but an incomplete sequence in UTF-8. By
        // default nlohmann::json throws when it writes such a string, which would lose the whole
        // save, the good key included. What becomes of the bad key itself is left open here.
        settings.SetInt("caf\xe9", 1);
        settings.SetInt("currentlevel", 2);
    }
    EXPECT_EQ(engine::Settings(root_).GetInt("currentlevel"), 2);
    EXPECT_TRUE(log_->Texts(engine::LogLevel::Error).empty());
}

TEST_F(SettingsTest, DamagedFileIsKeptAsideWithItsBytesAndTheStoreStartsEmpty) {
    // The first three are not complete JSON and the fourth is not an object. Then come values that
    // are not integers, and two integers just outside the range of int: 2147483648 is INT_MAX + 1
    // and -2147483649 is INT_MIN - 1. In the last one currentlevel is good, yet the nested value
    // beside it condemns the file as a whole, so no part of it is used.
    const std::vector<std::string> damages = {
        "",
        "{\"currentlevel\": 3",
        "not json at all",
        "[1, 2, 3]",
        "{\"currentlevel\": \"3\"}",
        "{\"currentlevel\": 3.5}",
        "{\"currentlevel\": true}",
        "{\"currentlevel\": 2147483648}",
        "{\"currentlevel\": -2147483649}",
        "{\"currentlevel\": 3, \"nested\": {\"a\": 1}}",
    };
    int index = 0;
    for (const std::string& bytes : damages) {
        // Each damage gets a folder of its own, so the plain .damaged name is free and no number
        // is added to it.
        const fs::path folder = root_ / std::to_string(index++);
        const fs::path file = folder / "settings.json";
        const fs::path kept = folder / "settings.json.damaged";
        WriteBytes(file, bytes);
        log_->Clear();

        engine::Settings settings(folder);
        EXPECT_FALSE(settings.HasKey("currentlevel")) << bytes;
        EXPECT_EQ(ReadBytes(kept), bytes);
        // The file is moved and not copied, and that happens on opening, before any value is set.
        EXPECT_FALSE(fs::exists(file)) << bytes;
        const std::vector<std::string> warnings = log_->Texts(engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << bytes;
        EXPECT_NE(warnings[0].find(file.string() + "'"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(kept.string()), std::string::npos) << warnings[0];

        settings.SetInt("currentlevel", 1);
        settings.Flush();
        // The Flush above has to come first, because the earlier store is still open and its
        // destructor has not saved anything yet.
        EXPECT_EQ(engine::Settings(folder).GetInt("currentlevel"), 1) << bytes;
        EXPECT_EQ(ReadBytes(kept), bytes);
    }
}

TEST_F(SettingsTest, AFileOverTheLimitIsKeptAsideUnread) {
    const fs::path file = root_ / "settings.json";
    MakeStandIn(file, testing_support::StandIn::HugeFile);
    // The optional lets the store be built inside the meter's scope and still be used after it.
    std::optional<engine::Settings> settings;
    {
        testing_support::AllocationMeter meter;
        settings.emplace(root_);
        // The file is 2 GiB, so a peak below 64 KiB shows that its size was checked before any
        // buffer was made for its content.
        EXPECT_LT(meter.Peak(), 64 * 1024) << "nothing of the file is read";
    }
    EXPECT_FALSE(settings->HasKey("currentlevel"));
    EXPECT_EQ(fs::file_size(root_ / "settings.json.damaged"), testing_support::kHugeFileBytes);
    const std::vector<std::string> warnings = log_->Texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'" + file.string() +
                               "' is damaged (too large: 2147483648 bytes, more than the "
                               "1048576 bytes (1 MiB) such a file may be"),
              std::string::npos)
        << warnings[0];
    settings->SetInt("currentlevel", 1);
    settings->Flush();
    EXPECT_EQ(engine::Settings(root_).GetInt("currentlevel"), 1);
}

TEST_F(SettingsTest, ASecondDamageKeepsBothKeptFiles) {
    const fs::path file = root_ / "settings.json";
    WriteBytes(file, "first damage");
    // This temporary store does three things in one statement: it moves the first damage aside,
    // takes the value 2 and saves it when destroyed at the semicolon. The next line then damages
    // that good file, so the store below finds the name .damaged already taken.
    engine::Settings{root_}.SetInt("currentlevel", 2);
    WriteBytes(file, "second damage");
    const engine::Settings settings(root_);

    EXPECT_EQ(ReadBytes(root_ / "settings.json.damaged"), "first damage");
    EXPECT_EQ(ReadBytes(root_ / "settings.json.damaged.1"), "second damage");
    EXPECT_FALSE(settings.HasKey("currentlevel"));
    EXPECT_EQ(log_->Texts(engine::LogLevel::Warning).size(), 2u);
}

TEST_F(SettingsTest, FolderThatCannotBeCreatedLogsAnErrorAndKeepsTheValueInMemory) {
    // Running as root ignores permissions, but nothing can create a folder inside a file.
    const fs::path blocker = root_ / "blocker";
    WriteBytes(blocker, "a regular file");
    // Opening succeeds even though the folder can never be made, as a regular file stands where
    // its parent should be. The problem shows up at the first save.
    engine::Settings settings(blocker / "koravelle");

    settings.SetInt("currentlevel", 4);
    settings.Flush();

    // A failed save must not cost the player the running session: the value stays readable from
    // memory.
    EXPECT_EQ(settings.GetInt("currentlevel"), 4);
    EXPECT_TRUE(log_->Contains((blocker / "koravelle").string(), engine::LogLevel::Error));
    EXPECT_EQ(ReadBytes(blocker), "a regular file");
    EXPECT_NE(settings.SaveProblem().find("Progress cannot be saved: cannot create the folder"),
              std::string::npos)
        << settings.SaveProblem();

    settings.SetInt("currentlevel", 5);
    settings.Flush();
    EXPECT_EQ(log_->Texts(engine::LogLevel::Error).size(), 1u) << "the same failure is told once";

    // This failure is not final. With the obstacle gone, the next save creates the folder, writes
    // the value and clears SaveProblem, with no need to open a new store.
    fs::remove(blocker);
    settings.SetInt("currentlevel", 6);
    settings.Flush();
    EXPECT_TRUE(settings.SaveProblem().empty());
    EXPECT_EQ(engine::Settings(blocker / "koravelle").GetInt("currentlevel"), 6);
}

TEST_F(SettingsTest, SomethingUnreadableInTheFilesPlaceIsLeftAloneAndNothingIsSaved) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> make;
        std::function<bool(const fs::path& file)> unchanged;
    };
    // Each case puts something at the path of settings.json and has a check that it is still there
    // untouched. The pipe and the device also test how the store looks at the path: opening a pipe
    // for reading normally waits for a writer, and /dev/zero never ends, so a plain read to the
    // end would hang.
    const std::vector<Case> cases = {
        {"a folder the player made",
         [](const fs::path& file) { WriteBytes(file / "notes.txt", "mine"); },
         [](const fs::path& file) { return ReadBytes(file / "notes.txt") == "mine"; }},
        {"a named pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
         [](const fs::path& file) { return fs::is_fifo(file); }},
        {"a link to a device",
         [](const fs::path& file) { MakeStandIn(file, testing_support::StandIn::LinkToDevice); },
         [](const fs::path& file) { return fs::read_symlink(file) == "/dev/zero"; }},
        // open() refuses a link to itself even for root, as it refuses a file without read
        // permission to anyone else.
        {"a file that cannot be opened",
         [](const fs::path& file) { fs::create_symlink(file.filename(), file); },
         [](const fs::path& file) { return fs::is_symlink(file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root_ / c.name;
        fs::create_directories(folder);
        const fs::path file = folder / "settings.json";
        c.make(file);
        log_->Clear();

        // The error has to come by the time the value is set, since nothing is flushed in this
        // test.
        engine::Settings settings(folder);
        settings.SetInt("currentlevel", 2);

        EXPECT_EQ(settings.GetInt("currentlevel"), 2) << "kept in memory";
        EXPECT_TRUE(c.unchanged(file));
        // There is neither a .damaged copy nor a temporary file: what cannot be read is not known
        // to be damaged, so it keeps its place.
        EXPECT_EQ(FileNames(folder), std::vector<std::string>{"settings.json"});
        const std::vector<std::string> errors = log_->Texts(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("'" + file.string() + "'"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("will not be saved"), std::string::npos) << errors[0];
        EXPECT_EQ(settings.SaveProblem(),
                  "Progress cannot be saved: '" + file.string() + "' cannot be read");
    }
}

/// Runs `body` in a child process as an unprivileged user, since root reads and writes past
/// permissions. The test fails unless the body returns an empty string; otherwise the child
/// prints what it returned.
void ExpectAsUnprivileged(const std::function<std::string()>& body) {
    // EXPECT_EXIT runs the block in a child process, so the change of user cannot affect later
    // tests. The group is given up before the user, because without root's rights the group could
    // no longer be changed. If the tests do not run as root, the body runs as the current user.
    // Log lines captured in the child do not reach the parent, which sees just the exit code and
    // the files; that is why the body returns its findings as text.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 &&
                (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)) {
                std::fputs("cannot become an unprivileged user", stderr);
                // A code of its own tells a failed set-up from a failed body, which ends with 1.
                std::_Exit(3);
            }
            const std::string failure = body();
            std::fputs(failure.c_str(), stderr);
            std::_Exit(failure.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Puts the captured lines into one text that a body can return, as the child's log is lost to the
// parent when the child ends.
std::string JoinedLog(const engine::CaptureSink& log) {
    std::string joined;
    for (const std::string& line : log.Texts()) {
        joined += line + "\n";
    }
    return joined;
}

TEST_F(SettingsTest, FileWithoutReadPermissionIsNotTakenForDamageAndNotOverwritten) {
    const fs::path file = root_ / "settings.json";
    WriteBytes(file, "{\"UnlockLevel\": 6}");
    fs::permissions(file, fs::perms::none);
    // A folder the player may write to: only the store's own care keeps the file in place.
    fs::permissions(root_, fs::perms::all);

    // The file's content is valid, but the child cannot know that. It must report the refused
    // access once and give up saving, although the folder's permissions would let it replace the
    // file.
    ExpectAsUnprivileged([&]() -> std::string {
        engine::Settings settings(root_);
        settings.SetInt("currentlevel", 1);
        const std::vector<std::string> errors = log_->Texts(engine::LogLevel::Error);
        if (errors.size() != 1 || errors[0].find("Permission denied") == std::string::npos ||
            settings.SaveProblem().empty()) {
            return "unexpected log:\n" + JoinedLog(*log_);
        }
        return {};
    });
    EXPECT_EQ(ReadBytes(file), "{\"UnlockLevel\": 6}");
    EXPECT_EQ(FileNames(root_), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsTest, ReadOnlyFolderIsReportedOnceAndTheFileIsKept) {
    {
        // This store ends before the permissions change, so its destructor writes the good file
        // that the child later reads.
        engine::Settings settings(root_);
        settings.SetInt("UnlockLevel", 3);
    }
    const std::string good = ReadBytes(root_ / "settings.json");
    // Read permission for others lets the child load UnlockLevel, so it is saving alone that
    // fails.
    fs::permissions(root_ / "settings.json", fs::perms::owner_read | fs::perms::others_read,
                    fs::perm_options::add);
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);

    ExpectAsUnprivileged([&]() -> std::string {
        engine::Settings settings(root_);
        // Three changes with a Flush each make three attempts to save, yet one error is expected.
        // The last value, 3, must still be readable from memory next to the UnlockLevel loaded
        // from the file.
        for (int level = 1; level <= 3; ++level) {
            settings.SetInt("currentlevel", level);
            settings.Flush();
        }
        const std::vector<std::string> errors = log_->Texts(engine::LogLevel::Error);
        const std::string expected =
            "Progress cannot be saved: " + root_.string() + " is read-only";
        if (errors.size() != 1 || errors[0].find("read-only") == std::string::npos ||
            settings.SaveProblem() != expected || settings.GetInt("UnlockLevel") != 3 ||
            settings.GetInt("currentlevel") != 3) {
            return "problem '" + settings.SaveProblem() + "', log:\n" + JoinedLog(*log_);
        }
        return {};
    });
    EXPECT_EQ(ReadBytes(root_ / "settings.json"), good);
}

TEST_F(SettingsTest, DamagedFileThatCannotBeMovedAsideIsKeptAndNothingIsSaved) {
    const fs::path file = root_ / "settings.json";
    // The closing brace is missing, so the file is damaged and the store will want to move it
    // aside.
    WriteBytes(file, "{\"currentlevel\": 3");
    // Renaming needs write permission on the folder, not on the file. Others may list and enter
    // this one but not write in it, so the move fails.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);

    ExpectAsUnprivileged([&]() -> std::string {
        engine::Settings settings(root_);
        settings.SetInt("currentlevel", 1);
        const std::vector<std::string> errors = log_->Texts(engine::LogLevel::Error);
        // Since the damaged bytes could not be kept under another name, saving would destroy the
        // sole copy of them. The store therefore refuses to save and gives this as the reason.
        if (errors.size() != 1 || settings.SaveProblem() != "Progress cannot be saved: '" +
                                                                file.string() +
                                                                "' is damaged and cannot be "
                                                                "moved aside") {
            return "problem '" + settings.SaveProblem() + "', log:\n" + JoinedLog(*log_);
        }
        return {};
    });
    EXPECT_EQ(ReadBytes(file), "{\"currentlevel\": 3");
    EXPECT_EQ(FileNames(root_), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsTest, OpeningRemovesOnlyTheTemporaryFilesOfInterruptedSaves) {
    WriteBytes(root_ / "settings.json", "{\"currentlevel\": 4}");
    // A leftover is recognised by settings.json.tmp- and exactly six letters or digits, which fits
    // the first two names. The others have five characters, seven, an underscore, or belong to
    // another file, and must stay.
    for (const char* name :
         {"settings.json.tmp-Ab3xYz", "settings.json.tmp-000000", "settings.json.tmp-Ab3xY",
          "settings.json.tmp-Ab3xYz1", "settings.json.tmp-Ab_xYz", "other.json.tmp-Ab3xYz"}) {
        // The content is cut short and holds 5, so reading 4 below also shows that no leftover was
        // taken for the real file.
        WriteBytes(root_ / name, "{\"currentlevel\": 5");
    }
    // These two names fit the pattern, but one is a folder and the other a link, and only regular
    // files may be removed.
    fs::create_directories(root_ / "settings.json.tmp-FOLDER");
    fs::create_symlink("settings.json", root_ / "settings.json.tmp-LINK00");

    const engine::Settings settings(root_);

    EXPECT_EQ(settings.GetInt("currentlevel"), 4);
    EXPECT_EQ(FileNames(root_),
              (std::vector<std::string>{"other.json.tmp-Ab3xYz", "settings.json",
                                        "settings.json.tmp-Ab3xY", "settings.json.tmp-Ab3xYz1",
                                        "settings.json.tmp-Ab_xYz", "settings.json.tmp-FOLDER",
                                        "settings.json.tmp-LINK00"}));
    EXPECT_TRUE(log_->Texts(engine::LogLevel::Warning).empty());
}

TEST_F(SettingsTest, AKillDuringASaveLosesNoSavedChangeAndLeavesAValidFile) {
    // The fixed seed makes the random draws the same in each run, though the exact moment of a
    // kill still depends on the machine.
    std::mt19937 random(20240611);
    int lastSaved = 0;
    for (int round = 0; round < 25; ++round) {
        bool killed = false;
        lastSaved = testing_support::KillWhileSaving(
            random, lastSaved,
            [&](const std::function<void(int)>& saved) {
                engine::Settings settings(root_);
                // Each round goes on from the value in the file, and the loop has no end of its
                // own, so it is the kill that stops it.
                for (int value = settings.GetInt("currentlevel") + 1;; ++value) {
                    settings.SetInt("currentlevel", value);
                    settings.Flush();  // saved once the write is done
                    // Reported after Flush has returned, so a reported value is one that must
                    // survive the kill. A report made earlier could name a change that never
                    // reached the disk.
                    saved(value);
                }
            },
            killed);
        ASSERT_TRUE(killed) << "round " << round;

        log_->Clear();
        // Opening also clears the temporary file that an interrupted save may have left, which is
        // why just settings.json is expected below.
        const engine::Settings settings(root_);
        const int stored = settings.GetInt("currentlevel");
        // The change being saved when the kill came may or may not have made it.
        EXPECT_TRUE(stored == lastSaved || stored == lastSaved + 1)
            << "round " << round << ": stored " << stored << ", last saved " << lastSaved;
        EXPECT_TRUE(log_->Texts(engine::LogLevel::Warning).empty()) << "round " << round;
        EXPECT_TRUE(log_->Texts(engine::LogLevel::Error).empty()) << "round " << round;
        EXPECT_EQ(FileNames(root_), std::vector<std::string>{"settings.json"}) << "round " << round;
        // The stored value may be one ahead of the last reported one. If 7 was reported and 8 is
        // in the file, the next round starts at 9, so its lower bound must be 8.
        lastSaved = stored;
    }
    // More than 25 after 25 rounds shows that saves did get through between the kills, so the
    // rounds did not merely kill idle processes.
    EXPECT_GT(lastSaved, 25);
}

TEST_F(SettingsTest, WriteThatRunsOutOfSpaceLeavesTheOldFileWholeAndRetriesLater) {
    engine::Settings settings(root_);
    settings.SetInt("currentlevel", 3);
    settings.Flush();
    // Taken after the Flush, so these are the bytes of a complete save, which the failed one must
    // leave as they are.
    const std::string good = ReadBytes(settings.FilePath());
    const std::string longKey(4096, 'k');
    {
        // The limit leaves 100 bytes beyond the present file, but the new key alone needs 4096, so
        // the write starts and fails part of the way. The limit ends with this scope, which makes
        // room for the retry further down.
        const testing_support::FileSizeLimit limit(good.size() + 100);
        settings.SetInt(longKey, 9);
        settings.Flush();
    }
    EXPECT_EQ(ReadBytes(settings.FilePath()), good);
    // The unfinished temporary file must be removed at once, not left for the next opening to
    // clear.
    EXPECT_EQ(FileNames(root_), std::vector<std::string>{"settings.json"});
    EXPECT_TRUE(log_->Contains(settings.FilePath().string(), engine::LogLevel::Error));
    EXPECT_EQ(settings.GetInt(longKey), 9);

    // Setting an unchanged value still saves what the failed write left unsaved.
    settings.SetInt("currentlevel", 3);
    settings.Flush();
    EXPECT_EQ(engine::Settings(root_).GetInt(longKey), 9);
}

TEST(Settings, DefaultFolderFollowsTheDataHomeConventions) {
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        fs::path expected;
    };
    // XDG_DATA_HOME counts only if it is an absolute path: when it is empty, relative or unset,
    // the folder is .local/share under HOME. With neither variable set, a folder in the current
    // directory is the last resort.
    const std::vector<Case> cases = {
        {"/data", "/home/ann", "/data/koravelle"},
        {"", "/home/ann", "/home/ann/.local/share/koravelle"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/koravelle"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/koravelle"},
        {std::nullopt, std::nullopt, "./koravelle-data"},
    };
    // Returns a copy, because the text behind getenv's pointer may change or go away once the
    // variable is set again.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value == nullptr ? std::nullopt : std::optional<std::string>(value);
    };
    // No value means that the variable is unset, which is a different case from setting it to an
    // empty string.
    auto set = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    };
    // Both are read before the loop changes them and put back after it, as the environment is
    // shared by the whole process. The loop uses EXPECT and not ASSERT, so a failed case does not
    // skip the restoring.
    const std::optional<std::string> oldXdg = saved("XDG_DATA_HOME");
    const std::optional<std::string> oldHome = saved("HOME");
    for (const Case& c : cases) {
        set("XDG_DATA_HOME", c.xdgDataHome);
        set("HOME", c.home);
        EXPECT_EQ(engine::Settings::DefaultFolder(), c.expected)
            << c.xdgDataHome.value_or("(unset)") << ", " << c.home.value_or("(unset)");
    }
    set("XDG_DATA_HOME", oldXdg);
    set("HOME", oldHome);
}

}  // namespace
