/*
 * Checks what ReadWholeFile does with a path: what it refuses, with which problem and message, and
 * what it hands back when it accepts. The table of refusals puts one file system object per case
 * in place, calls the reader with a 1 MiB limit and measures its allocations, which shows that the
 * content was not loaded. The second test takes a file of exactly the limit, reached through a
 * link, and compares its bytes and the progress reports. Each test works in a temporary folder of
 * its own.
 */
#include "engine/serialization/FileRead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/AllocationMeter.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::FileReadFailure;
using engine::FileReadProblem;
using testing_support::StandIn;

constexpr std::uint64_t kLimit = std::uint64_t{1} << 20;

TEST(FileRead, AnythingButARegularFileWithinTheLimitIsRefusedWithoutBeingRead) {
    testing_support::TempFolder folder;
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        FileReadProblem problem;
        // Compared with the start of the failure's text, so a case may leave out how the message
        // goes on.
        std::string message;
    };
    // An absent path is Missing, while a link whose target is absent is CannotOpen. The limit
    // itself is allowed: 1048577 bytes are refused here, and the next test reads 1048576.
    const std::vector<Case> cases = {
        {"nothing", [](const fs::path&) {}, FileReadProblem::Missing, "cannot be opened"},
        {"a named pipe", [](const fs::path& file) { MakeStandIn(file, StandIn::NamedPipe); },
         FileReadProblem::NotRegular, "not a regular file but a named pipe; it is not read"},
        {"a link to /dev/zero",
         [](const fs::path& file) { MakeStandIn(file, StandIn::LinkToDevice); },
         FileReadProblem::NotRegular, "not a regular file but a device; it is not read"},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); },
         FileReadProblem::NotRegular, "not a regular file but a folder; it is not read"},
        {"a dangling link", [](const fs::path& file) { fs::create_symlink("gone", file); },
         FileReadProblem::CannotOpen, "cannot be opened: No such file or directory"},
        {"a sparse file of 2 GiB",
         [](const fs::path& file) { MakeStandIn(file, StandIn::HugeFile); },
         FileReadProblem::TooLarge,
         "too large: 2147483648 bytes, more than the 1048576 bytes (1 MiB) such a file may be; it "
         "is not read"},
        {"a file one byte over the limit",
         [](const fs::path& file) {
             testing_support::WriteBytes(file, std::string(kLimit + 1, 'x'));
         },
         FileReadProblem::TooLarge, "too large: 1048577 bytes, more than the 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder.path() / c.what / "file";
        // The case's name becomes part of the path, and "a link to /dev/zero" holds slashes, so
        // several levels may have to be made.
        fs::create_directories(file.parent_path());
        c.make(file);
        std::variant<std::string, FileReadFailure> read;
        // Started after the file is made and read before the checks, so that neither the setup nor
        // the failure messages count. The 4096 bytes allowed below leave room for the failure's
        // own text.
        testing_support::AllocationMeter meter;
        read = engine::ReadWholeFile(file, kLimit);
        const std::int64_t peak = meter.Peak();
        ASSERT_TRUE(std::holds_alternative<FileReadFailure>(read));
        EXPECT_EQ(std::get<FileReadFailure>(read).problem, c.problem);
        EXPECT_EQ(std::get<FileReadFailure>(read).what.rfind(c.message, 0), 0u)
            << std::get<FileReadFailure>(read).what;
        EXPECT_LT(peak, 4096) << "nothing of the file is read";
    }
}

TEST(FileRead, AFileOfTheLimitIsReadWholeWithItsProgress) {
    testing_support::TempFolder folder;
    std::string bytes(kLimit, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // As 7 is odd, 256 bytes in a row take 256 different values, so a piece lost or put in the
        // wrong place shows up unless it is off by a multiple of 256.
        bytes[i] = static_cast<char>(i * 7);
    }
    const fs::path file = folder.path() / "file";
    testing_support::WriteBytes(file, bytes);
    // Through a link, which is followed to the regular file.
    fs::create_symlink(file, folder.path() / "link");
    std::vector<float> progress;
    const auto read = engine::ReadWholeFile(folder.path() / "link", kLimit,
                                            [&progress](float p) { progress.push_back(p); });
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << std::get<FileReadFailure>(read).what;
    EXPECT_TRUE(std::get<std::string>(read) == bytes);
    // More than two reports mean that progress is told along the way, not just at the start and
    // the end.
    ASSERT_GT(progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
}

}  // namespace
