/*
 * Starts the built game as a process of its own and judges it from outside: by its exit status, by
 * what it writes to its standard output and error, and by the files it leaves behind. RunProgram
 * puts the command line and environment together, waits for the child and returns its status; the
 * tests then read the settings, log or picture the run left in a temporary folder. Status 0 stands
 * for a run that ended in order, 1 for a start scene that does not load, and 2 for refused options
 * or content that is not found. The tests give the program a data folder inside their own
 * temporary folder, so runs of different tests share no settings.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

// POSIX leaves it to the program to declare this variable; RunProgram walks it to build the
// child's environment.
extern char** environ;

namespace {

/// Runs the program with these arguments (no shell in between) and returns its exit status;
/// `withoutDisplay` takes DISPLAY and WAYLAND_DISPLAY out of its environment. With `errors`,
/// what it writes to its standard error goes to that file instead of nowhere. `launcher` comes
/// before the program on the command line (a command that runs it under limits); `program` is
/// the build's own unless another copy is named.
int RunProgram(std::vector<std::string> arguments, bool withoutDisplay = false,
               const std::filesystem::path& errors = {},
               const std::vector<std::string>& launcher = {},
               const std::filesystem::path& program = KORAVELLE_PROGRAM,
               const std::filesystem::path& output = {}) {
    // The program goes to the front first and the launcher then in front of it, so the order of
    // these two lines matters: launcher "timeout 120" and argument "--headless" give "timeout 120
    // koravelle --headless".
    arguments.insert(arguments.begin(), program.string());
    arguments.insert(arguments.begin(), launcher.begin(), launcher.end());
    // These pointers lead into the strings of `arguments`, so that vector must not change again
    // before the spawn.
    std::vector<char*> argv;
    for (std::string& a : arguments) {
        argv.push_back(a.data());
    }
    // A null pointer marks the end of the list for posix_spawn.
    argv.push_back(nullptr);
    // These actions are carried out in the child alone, so the test's own output stays where it
    // was.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // O_TRUNC empties the file at each run, so a test may use one file for several runs and read
    // only the last one's text.
    const std::string outputFile = output.empty() ? std::string("/dev/null") : output.string();
    posix_spawn_file_actions_addopen(&quiet, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const std::string errorFile = errors.empty() ? std::string("/dev/null") : errors.string();
    posix_spawn_file_actions_addopen(&quiet, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The entries are borrowed from this process, not copied. Each has the form NAME=value, and
    // the comparison includes the equals sign, so "DISPLAY=:0" is left out while a longer name
    // such as "DISPLAYS=2" stays.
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
    // posix_spawn takes argv[0] as a path and does not search PATH, which is why launchers are
    // named by their full path. It returns the error number itself, and `pid` means something only
    // when that is 0.
    const int spawned =
        posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environment.data());
    // Released before the result is looked at, so that the early return below needs no clean-up of
    // its own.
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    // Waits as long as the child runs; a test that needs a time limit brings one as its launcher.
    waitpid(pid, &status, 0);
    // An exit status lies between 0 and 255, so -1 cannot be mistaken for one. A program ended by
    // a signal also gives -1, and a crash therefore fails a test even where it expects a status of
    // 1 or 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the program once per case and asks for three things together: status 2, exactly one line on
// standard error holding the case's message, and no data folder, which a started game would have
// made.
TEST(Program, RejectsOptionsThatCannotWorkBeforeStarting) {
    testing_support::TempFolder folder;
    const std::string data = (folder.path() / "data").string();
    const std::string missing = (folder.path() / "missing").string();
    const std::filesystem::path errors = folder.path() / "errors.txt";
    struct Case {
        std::vector<std::string> arguments;
        /// The one line of the message, or a part of it.
        std::string message;
    };
    // The numbers sit on different limits: 99999999999 does not fit an int, while 1000000000 does
    // and is refused only by the range of levels. Frame 10 and 5 frames are each fine alone and
    // refused as a pair.
    const std::vector<Case> cases = {
        {{"--size", "640x"}, "--size: expected WIDTHxHEIGHT such as 1280x720, got '640x'"},
        {{"--size", "wide"}, "--size: expected WIDTHxHEIGHT"},
        {{"--screenshot", (folder.path() / "shot.png").string(), "--at-frame", "10", "--frames",
          "5"},
         "--at-frame 10 is after the last of the 5 frames"},
        {{"--frames", "0"},
         "--frames: expected a whole number of frames from 1 to 2147483647, "
         "got '0'"},
        {{"--frames", "99999999999"}, "--frames: expected a whole number of frames"},
        {{"--frames", "1.5"}, "--frames: expected a whole number of frames"},
        {{"--at-frame", "0"}, "--at-frame: expected a whole number of frames"},
        {{"--level", "10"}, "--level: expected a level from 0 to 9, got '10'"},
        {{"--level", "1000000000"}, "--level: expected a level from 0 to 9"},
        {{"--level", "-1"}, "--level: expected a level from 0 to 9"},
        {{"--data-dir", ""}, "--data-dir: expected a path, got an empty one"},
        {{"--content-dir", missing}, "--content-dir: expected a folder, but '" + missing + "'"},
        {{"--screenshot", "", "--frames", "3"}, "--screenshot: expected a path, got an empty one"},
        {{"--screenshot", missing + "/shot.png"},
         "--screenshot: cannot write '" + missing + "/shot.png': No such file or directory"},
        {{"--screenshot", folder.path().string()}, "it is not a regular file"},
        {{"--render-scale", "nan"}, "--render-scale: expected a number from 0.25 to 1, got 'nan'"},
        {{"--render-scale", "inf"}, "--render-scale: expected a number from 0.25 to 1"},
        {{"--render-scale", "0.1"}, "--render-scale: expected a number from 0.25 to 1"},
    };
    // Keeps the defaults added below from covering the option under test: the empty --data-dir and
    // the bad --level must reach the program just as the case gives them.
    auto has = [](const std::vector<std::string>& arguments, const char* option) {
        return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> arguments = c.arguments;
        // A level to store, so that a run that started anyway leaves a settings file behind.
        if (!has(arguments, "--data-dir")) {
            arguments.insert(arguments.end(), {"--data-dir", data});
        }
        if (!has(arguments, "--level")) {
            arguments.insert(arguments.end(), {"--level", "3"});
        }
        EXPECT_EQ(RunProgram(arguments, false, errors), 2);
        std::ifstream file(errors);
        const std::string text{std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>()};
        // The newline that ends the message is the one counted, so a second line or a missing line
        // end both fail.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        // The test only names this folder and does not create it, so its existence would be the
        // program's doing.
        EXPECT_FALSE(std::filesystem::exists(data)) << "nothing started";
    }
    // Being refused must leave nothing behind either: neither the folder a screenshot path asked
    // for nor the picture from the case whose path was fine but whose frame was not.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "shot.png"));
}

// Puts the program into several folder layouts and starts it without changing the working folder,
// so a case can succeed only through the place of the program or through --content-dir.
TEST(Program, FindsItsContentFromWhereItLiesNotFromTheWorkingFolder) {
    testing_support::TempFolder folder;
    const std::filesystem::path content = std::filesystem::path(KORAVELLE_SOURCE_DIR) / "content";
    struct Case {
        std::string layout;
        /// Where the program is put, and where the content is linked (none: nowhere).
        std::string program;
        std::string content;
        // Whether the run names the source tree's content with --content-dir.
        bool contentDir = false;
        // The exit status expected of the run.
        int status = 0;
    };
    // The first layout has the content beside the program. The second has it under the prefix:
    // from prefix/games that is ../share/games/koravelle. The last two have none in either place,
    // and only the option saves the fourth.
    const std::vector<Case> cases = {
        {"an unpacked archive", "archive/koravelle", "archive/content"},
        {"an installed prefix", "prefix/games/koravelle", "prefix/share/games/koravelle"},
        {"no content", "alone/bin/koravelle", "", false, 2},
        {"no content but --content-dir", "named/bin/koravelle", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const std::filesystem::path program = folder.path() / c.program;
        std::filesystem::create_directories(program.parent_path());
        // A link, not a copy, where the file system allows: the sanitizer build's program is
        // hundreds of megabytes.
        std::error_code linked;
        // A hard link is a full name for the file with no trail back to the build folder. It fails
        // across file systems, among other cases; the error code form reports that without
        // throwing, and the copy takes over.
        std::filesystem::create_hard_link(KORAVELLE_PROGRAM, program, linked);
        if (linked) {
            std::filesystem::copy_file(KORAVELLE_PROGRAM, program);
        }
        if (!c.content.empty()) {
            std::filesystem::create_directories((folder.path() / c.content).parent_path());
            // Directories cannot as a rule be hard-linked, so the content is reached through a
            // symbolic link, whose parent folder has to exist first.
            std::filesystem::create_directory_symlink(content, folder.path() / c.content);
        }
        std::vector<std::string> arguments = {"--headless", "--frames", "2", "--data-dir",
                                              (folder.path() / "data").string()};
        if (c.contentDir) {
            arguments.insert(arguments.end(), {"--content-dir", content.string()});
        }
        const std::filesystem::path errors = folder.path() / "errors.txt";
        EXPECT_EQ(RunProgram(arguments, true, errors, {}, program), c.status);
        std::ifstream file(errors);
        const std::string text{std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>()};
        // Only the case under "alone" expects 2, which is why the second path can be written out:
        // from alone/bin the places are alone/bin/content and alone/share/games/koravelle.
        if (c.status == 2) {
            // The one line names both places it looked in.
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
            EXPECT_NE(text.find((program.parent_path() / "content").string()), std::string::npos)
                << text;
            EXPECT_NE(text.find((folder.path() / "alone/share/games/koravelle").string()),
                      std::string::npos)
                << text;
        }
    }
}

// The command line has no --headless: with both display variables gone, the program must still run
// its 90 frames and end with 0.
TEST(Program, StartsTheGameHeadlessWithoutADisplay) {
    testing_support::TempFolder folder;
    EXPECT_EQ(
        RunProgram({"--level", "1", "--frames", "90", "--data-dir", folder.path().string()}, true),
        0);
    std::ifstream file(folder.path() / "settings.json");
    // The last argument turns exceptions off, so a missing or broken file gives a discarded value.
    // That is no object, and the assertion below stops the test before value() would throw on it.
    const nlohmann::json settings = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(settings.is_object()) << "the level asked for is stored";
    // The fallback -1 makes a missing key fail like a wrong level.
    EXPECT_EQ(settings.value("currentlevel", -1), 1);
    EXPECT_FALSE(settings.contains("sound")) << "a level asked for starts past the front end";
}

// Without --level the run begins at the splash, so the settings must show traces of both the front
// end and the levels after it.
TEST(Program, TheBotGoesThroughTheFrontEndAndPlaysTheSampleLevels) {
    testing_support::TempFolder folder;
    ASSERT_EQ(RunProgram({"--headless", "--bot", "--frames", "3600", "--data-dir",
                          folder.path().string()}),
              0);
    std::ifstream file(folder.path() / "settings.json");
    const nlohmann::json settings = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(settings.is_object());
    EXPECT_EQ(settings.value("sound", 0), 1) << "the splash started the sound";
    // A lower bound, so levels unlocked beyond the samples do not break the test.
    EXPECT_GE(settings.value("UnlockLevel", 0), 4) << "all four sample levels played";
}

// No --frames is given, so the run has to come to its end by itself. The times are read from
// standard output, while the log on standard error goes to a separate file.
TEST(Program, TheBotPlaysTheWholeGameFromTheSplashAndPrintsTheTimeOfEachLevel) {
    const std::set<int> missions = testing_support::ShippedMissionLevels();
    // One level without a mission is enough to skip the test, and the first such level is named.
    for (int level = 0; level <= 9; ++level) {
        if (!missions.contains(level)) {
            GTEST_SKIP() << "level " << level << " has no mission yet: the game cannot be played "
                         << "through";
        }
    }
    testing_support::TempFolder folder;
    const std::filesystem::path output = folder.path() / "output.txt";
    ASSERT_EQ(RunProgram({"--headless", "--bot", "--data-dir", (folder.path() / "data").string()},
                         false, folder.path() / "log.txt", {}, KORAVELLE_PROGRAM, output),
              0);
    std::ifstream file(output);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    for (int level = 0; level <= 9; ++level) {
        // The space and bracket close the number: "Level 1 (" does not match a line for level 10.
        const std::string start = "Level " + std::to_string(level) + " (";
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) {
                                    return line.starts_with(start) &&
                                           line.ends_with(" s of game time.");
                                }))
            << "no time for level " << level;
    }
    const auto after = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("After the last level, \"Next\" led to level ");
    });
    // Must come before the dereference below, since a missing line leaves `after` at the end.
    ASSERT_NE(after, lines.end());
    // stoi reads the digits after the fixed text and stops at whatever follows; with no digits
    // there it throws, which fails the test.
    const int next = std::stoi(
        after->substr(std::string("After the last level, \"Next\" led to level ").size()));
    // After level 9 the game must go back to one of the levels 1 to 7, not on to a level 10.
    EXPECT_GE(next, 1);
    EXPECT_LE(next, 7);
}

/// A level the bot plays headless from its start, in a program of its own, so that ctest runs
/// the levels side by side and a level that breaks names itself.
struct BotLevel {
    int level;
    // Kept as text because it goes straight onto the command line; the mission has to complete
    // within this many frames.
    const char* frames;
    const char* mission;  // the level's activity, as the log names it
    const char* name;     // what the bot does there, as the case's name
};

// GoogleTest finds this by the namespace of BotLevel. Without it, a failing case would show the
// raw bytes of the struct, pointers included.
void PrintTo(const BotLevel& c, std::ostream* out) {
    *out << "level " << c.level;
}

class ProgramBotLevel : public ::testing::TestWithParam<BotLevel> {};

// Starts right at the level and looks for its completion in the log; for level 0 that is "Walk To
// The Bench Activity Completed". Status 0 says only that the run ended in order, so both checks
// are needed.
TEST_P(ProgramBotLevel, TheBotFinishesTheLevelHeadless) {
    // The log says that the mission completed; what the bot does after "Next" depends on what
    // follows (the last level made goes back to the level selection).
    const BotLevel& c = GetParam();
    testing_support::TempFolder folder;
    const std::filesystem::path log = folder.path() / "log.txt";
    ASSERT_EQ(RunProgram({"--headless", "--bot", "--level", std::to_string(c.level), "--frames",
                          c.frames, "--data-dir", folder.path().string()},
                         false, log),
              0);
    std::ifstream file(log);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find(std::string(c.mission) + " Activity Completed"), std::string::npos)
        << "the bot " << c.name << " (level " << c.level << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ProgramBotLevel,
    ::testing::Values(BotLevel{0, "900", "Walk To The Bench", "WalksToTheBenchInThePark"},
                      BotLevel{1, "1800", "Visit The Shop", "CrossesTheRoadToTheShop"},
                      BotLevel{2, "900", "Meet The Shopkeeper", "GreetsTheShopkeeper"},
                      BotLevel{4, "3600", "Drive To The Shop",
                               "DrivesTheCarRoundTheLoopAndParksAtTheShop"},
                      BotLevel{5, "3000", "Ride Round The Yard", "RidesTheBicycleRoundTheYard"},
                      BotLevel{6, "1800", "Colour The Fruits", "ColoursTheThreeFruits"},
                      BotLevel{7, "1800", "Dress For The Party", "DressesForTheParty"},
                      BotLevel{8, "2400", "Deliver The Parcel", "CarriesTheParcelToTheNeighbour"}),
    [](const ::testing::TestParamInfo<BotLevel>& level) {
        // GoogleTest allows only letters, digits and underscores in these names and wants them
        // unique, hence a `name` without spaces: level 0 becomes
        // "Level0_WalksToTheBenchInThePark".
        return "Level" + std::to_string(level.param.level) + "_" + level.param.name;
    });

// The house's own levels besides the colouring and the dressing above.
INSTANTIATE_TEST_SUITE_P(
    HouseLevels, ProgramBotLevel,
    ::testing::Values(BotLevel{3, "1800", "Read The Story", "ReadsTheStoryInThePlayRoom"},
                      BotLevel{9, "3600", "Party At Home", "WelcomesTheFriendsAndSitsAtTheTable"}),
    [](const ::testing::TestParamInfo<BotLevel>& level) {
        // The names are built as in the first group; the prefix HouseLevels keeps the two groups
        // on the one fixture apart.
        return "Level" + std::to_string(level.param.level) + "_" + level.param.name;
    });

// Tries a scene file with bad content and a scene with no file at all; both must end with 1, not
// with the 2 of a refused option.
TEST(Program, FailsWhenTheStartSceneDoesNotLoad) {
    testing_support::TempFolder folder;
    // The text is well-formed JSON with a number as the object's name, so it is the reading of the
    // scene that has to fail, not the JSON syntax.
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

// Gives no --frames, so taking the picture of frame 3 must itself end the run. The test needs a
// display although the run is headless.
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
    // Rules out an empty or cut-off file; the picture itself is not compared.
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

TEST(Program, StartsWhenPipesAndDevicesStandInPlaceOfItsFiles) {
    testing_support::TempFolder folder;
    const std::filesystem::path data = folder.path() / "data";
    std::filesystem::create_directories(data);
    // Opening a named pipe for reading normally waits until someone opens it for writing, which
    // nobody does here.
    ASSERT_EQ(::mkfifo((data / "settings.json").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((data / "device-id").c_str(), 0644), 0);
    // Reading /dev/zero never reaches an end, so a program that read the whole file would fill its
    // memory.
    std::filesystem::create_symlink("/dev/zero", data / "Koravelle.Data");
    const std::filesystem::path errors = folder.path() / "errors.txt";
    // Should a file be waited on or read without end, the time and memory limits end the run.
    std::vector<std::string> launcher = {"/usr/bin/timeout", "--kill-after=5", "120"};
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer reserves more address space than any limit on it would leave.
    const char* options = std::getenv("ASAN_OPTIONS");
    // Options the suite was started with are kept, and the limit on resident memory is joined on
    // with a colon, which separates such options.
    launcher.insert(launcher.end(),
                    {"/usr/bin/env", "ASAN_OPTIONS=" + std::string(options ? options : "") +
                                         ":hard_rss_limit_mb=3000"});
#else
    // Limits the address space to 4,000,000,000 bytes. The "--" ends prlimit's own options, so
    // what follows is the command to run.
    launcher.insert(launcher.end(), {"/usr/bin/prlimit", "--as=4000000000", "--"});
#endif
    EXPECT_EQ(
        RunProgram({"--headless", "--level", "1", "--frames", "30", "--data-dir", data.string()},
                   true, errors, launcher),
        0);
    std::ifstream file(errors);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The expected texts stop after the kind of file, leaving the rest of each message open. Each
    // of the three files has its own wording, so all three must have been noticed, not just the
    // first.
    for (const std::string& line : {"Settings: '" + (data / "settings.json").string() +
                                        "' is left as it is (not a regular file but a named pipe",
                                    "SaveLoadData: '" + (data / "Koravelle.Data").string() +
                                        "' cannot be read (not a regular file but a device",
                                    "Device id: '" + (data / "device-id").string() +
                                        "' is refused (not a regular file but a named pipe"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

}  // namespace
