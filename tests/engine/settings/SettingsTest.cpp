#include "engine/settings/Settings.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// A fresh temporary directory and a capturing log for each test.
class SettingsTest : public testing::Test {
protected:
    SettingsTest() {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = fs::temp_directory_path() /
                ("koravelle-settings-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        engine::Log::AddSink(log_);
    }
    ~SettingsTest() override {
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
    EXPECT_FALSE(fs::exists(root_ / "data"));
    EXPECT_TRUE(log_->Lines().empty());
}

TEST_F(SettingsTest, ValuesSurviveANewStoreOnTheSameFolder) {
    struct Entry {
        std::string key;
        int value;
    };
    const std::vector<Entry> entries = {
        {"currentlevel", 3}, {"UnlockLevel", INT_MAX}, {"lowest", INT_MIN}, {"zero", 0}, {"", 5}};
    const fs::path folder = root_ / "nested" / "data";
    {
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
            EXPECT_EQ(settings.GetInt(e.key, -1), e.value) << e.key;
        }
        EXPECT_FALSE(settings.HasKey("gone"));
        settings.DeleteAll();
    }
    EXPECT_FALSE(engine::Settings(folder).HasKey("currentlevel"));
    EXPECT_TRUE(log_->Lines().empty());
}

TEST_F(SettingsTest, KeyThatIsNotUtf8DoesNotStopTheOtherKeysBeingSaved) {
    {
        engine::Settings settings(root_);
        settings.SetInt("caf\xe9", 1);
        settings.SetInt("currentlevel", 2);
    }
    EXPECT_EQ(engine::Settings(root_).GetInt("currentlevel"), 2);
    EXPECT_TRUE(log_->Texts(engine::LogLevel::Error).empty());
}

TEST_F(SettingsTest, DamagedFileIsKeptAsideWithItsBytesAndTheStoreStartsEmpty) {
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
        const fs::path folder = root_ / std::to_string(index++);
        const fs::path file = folder / "settings.json";
        const fs::path kept = folder / "settings.json.damaged";
        WriteBytes(file, bytes);
        log_->Clear();

        engine::Settings settings(folder);
        EXPECT_FALSE(settings.HasKey("currentlevel")) << bytes;
        EXPECT_EQ(ReadBytes(kept), bytes);
        EXPECT_FALSE(fs::exists(file)) << bytes;
        const std::vector<std::string> warnings = log_->Texts(engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << bytes;
        EXPECT_NE(warnings[0].find(file.string() + "'"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(kept.string()), std::string::npos) << warnings[0];

        settings.SetInt("currentlevel", 1);
        EXPECT_EQ(engine::Settings(folder).GetInt("currentlevel"), 1) << bytes;
        EXPECT_EQ(ReadBytes(kept), bytes);
    }
}

TEST_F(SettingsTest, ASecondDamageKeepsBothKeptFiles) {
    const fs::path file = root_ / "settings.json";
    WriteBytes(file, "first damage");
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
    engine::Settings settings(blocker / "koravelle");

    settings.SetInt("currentlevel", 4);

    EXPECT_EQ(settings.GetInt("currentlevel"), 4);
    EXPECT_TRUE(log_->Contains((blocker / "koravelle").string(), engine::LogLevel::Error));
    EXPECT_EQ(ReadBytes(blocker), "a regular file");
}

/// Makes writes past `bytes` into any file fail with EFBIG, as on a full disk, until destroyed.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(SettingsTest, WriteThatRunsOutOfSpaceLeavesTheOldFileWholeAndRetriesLater) {
    engine::Settings settings(root_);
    settings.SetInt("currentlevel", 3);
    const std::string good = ReadBytes(settings.FilePath());
    const std::string longKey(4096, 'k');
    {
        const FileSizeLimit limit(good.size() + 100);
        settings.SetInt(longKey, 9);
    }
    EXPECT_EQ(ReadBytes(settings.FilePath()), good);
    EXPECT_EQ(FileNames(root_), std::vector<std::string>{"settings.json"});
    EXPECT_TRUE(log_->Contains(settings.FilePath().string(), engine::LogLevel::Error));
    EXPECT_EQ(settings.GetInt(longKey), 9);

    // Setting an unchanged value still saves what the failed write left unsaved.
    settings.SetInt("currentlevel", 3);
    EXPECT_EQ(engine::Settings(root_).GetInt(longKey), 9);
}

TEST(Settings, DefaultFolderFollowsTheDataHomeConventions) {
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"/data", "/home/ann", "/data/koravelle"},
        {"", "/home/ann", "/home/ann/.local/share/koravelle"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/koravelle"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/koravelle"},
        {std::nullopt, std::nullopt, "./koravelle-data"},
    };
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value == nullptr ? std::nullopt : std::optional<std::string>(value);
    };
    auto set = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    };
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
