#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestWorld.h"

extern char** environ;

namespace {

/// Runs the program with these arguments (no shell in between) and returns its exit status;
/// `withoutDisplay` takes DISPLAY and WAYLAND_DISPLAY out of its environment.
int RunProgram(std::vector<std::string> arguments, bool withoutDisplay = false) {
    arguments.insert(arguments.begin(), KORAVELLE_PROGRAM);
    std::vector<char*> argv;
    for (std::string& a : arguments) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        if (!withoutDisplay ||
            (!entry.starts_with("DISPLAY=") && !entry.starts_with("WAYLAND_DISPLAY="))) {
            environment.push_back(*e);
        }
    }
    environment.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Program, RejectsOptionsThatCannotWorkBeforeStarting) {
    testing_support::TempFolder folder;
    const std::string data = folder.path().string();
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    const std::vector<Case> cases = {
        {"size without a height", {"--size", "640x"}},
        {"size that is not a number", {"--size", "wide"}},
        {"screenshot after the last frame",
         {"--screenshot", data + "/shot.png", "--at-frame", "10", "--frames", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--data-dir", data});
        EXPECT_EQ(RunProgram(arguments), 2);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "shot.png"));
}

TEST(Program, StartsTheGameHeadlessWithoutADisplay) {
    testing_support::TempFolder folder;
    EXPECT_EQ(
        RunProgram({"--level", "1", "--frames", "90", "--data-dir", folder.path().string()}, true),
        0);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "settings.json"))
        << "the level asked for is stored";
}

TEST(Program, TheBotPlaysTheSampleLevelsHeadlessAndTheProgressIsStored) {
    testing_support::TempFolder folder;
    ASSERT_EQ(RunProgram({"--headless", "--bot", "--frames", "1800", "--data-dir",
                          folder.path().string()}),
              0);
    std::ifstream file(folder.path() / "settings.json");
    const nlohmann::json settings = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(settings.is_object());
    EXPECT_EQ(settings.value("UnlockLevel", 0), 2) << "both levels played";
}

TEST(Program, FailsWhenTheStartSceneDoesNotLoad) {
    testing_support::TempFolder folder;
    folder.Write("content/scenes/Broken.json", R"({"objects": [{"name": 7}]})");
    const std::string content = (folder.path() / "content").string();
    const std::string data = (folder.path() / "data").string();
    EXPECT_EQ(RunProgram({"Broken", "--headless", "--frames", "5", "--content-dir", content,
                          "--data-dir", data}),
              1);
    EXPECT_EQ(RunProgram({"Missing", "--headless", "--frames", "5", "--content-dir", content,
                          "--data-dir", data}),
              1);
}

TEST(Program, WritesTheScreenshotOfTheAskedFrameAndExits) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        GTEST_SKIP() << "needs a display (the test command runs the suite under xvfb-run)";
    }
    testing_support::TempFolder folder;
    const auto shot = folder.path() / "shot.png";
    ASSERT_EQ(RunProgram({"--headless", "--screenshot", shot.string(), "--at-frame", "3", "--size",
                          "320x180", "--data-dir", folder.path().string()}),
              0);
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

}  // namespace
