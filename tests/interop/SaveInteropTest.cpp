// The save file against the .NET runtime's own binary formatter (Mono's), through the tool in
// SaveInterop.cs: both sides write the same records, and each reads what the other wrote.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "game/save/SaveLoadData.h"
#include "tests/interop/SaveRecords.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using game::GameData;
using game::SaveLoadData;
using testing_support::ReadBytes;
using testing_support::SaveCorpusFile;
using testing_support::SaveRecord;

struct Outcome {
    int status = -1;
    std::string output;
};

/// Runs the tool with `arguments` and collects what it prints.
Outcome RunTool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {KORAVELLE_MONO, KORAVELLE_INTEROP_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& part : command) {
        argv.push_back(part.data());
    }
    argv.push_back(nullptr);
    int output[2];
    if (::pipe(output) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    ::close(output[1]);
    Outcome outcome;
    char buffer[4096];
    for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;) {
        outcome.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(output[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

class SaveInterop : public testing_support::WorldTest {
protected:
    void SetUp() override {
        if (std::string(KORAVELLE_INTEROP_PROGRAM).empty()) {
            GTEST_SKIP() << "mono and mcs are not installed (scripts/setup installs them), so the "
                            "save file is not checked against the .NET runtime's formatter";
        }
    }
    fs::path File(const std::string& name) { return data.path() / name; }
};

TEST_F(SaveInterop, BothSidesWriteTheSameStreamsAndReadEachOthers) {
    for (const std::string kind : {"default", "changed", "shared", "nulls"}) {
        // The runtime's streams of the record, with and without the members' types: what the
        // corpus keeps, and what we read as the record.
        std::string theirBytes;
        for (const std::string& types : testing_support::kSaveTypeStyles) {
            SCOPED_TRACE(kind + ", types " + types);
            const fs::path theirs = File(kind + "-" + types + "-theirs.Data");
            ASSERT_EQ(RunTool({"write", kind, theirs.string(), types}).status, 0);
            const std::string bytes = ReadBytes(theirs);
            EXPECT_EQ(bytes, ReadBytes(SaveCorpusFile(kind, types))) << "the corpus is stale";
            const auto read = SaveLoadData::Deserialize(bytes, kind);
            ASSERT_TRUE(std::holds_alternative<GameData>(read)) << std::get<std::string>(read);
            EXPECT_TRUE(std::get<GameData>(read) == SaveRecord(kind));
            if (types == "full") {
                theirBytes = bytes;
            }
        }

        // Our stream of the record reads on their side as the record they build.
        const fs::path ours = File(kind + "-ours.Data");
        ASSERT_TRUE(SaveLoadData::SaveData(SaveRecord(kind), ours));
        const Outcome described = RunTool({"describe", ours.string()});
        ASSERT_EQ(described.status, 0) << kind;
        const Outcome expected = RunTool({"describe-kind", kind});
        ASSERT_EQ(expected.status, 0) << kind;
        EXPECT_FALSE(expected.output.empty());
        EXPECT_EQ(described.output, expected.output) << kind;
        if (std::string(kind) != "shared") {
            EXPECT_EQ(ReadBytes(ours), theirBytes) << kind;
        }

        // What they read of ours and write again is still our record.
        const fs::path back = File(kind + "-back.Data");
        ASSERT_EQ(RunTool({"roundtrip", ours.string(), back.string()}).status, 0) << kind;
        const std::optional<GameData> again = SaveLoadData::LoadData(back);
        ASSERT_TRUE(again.has_value()) << kind;
        EXPECT_TRUE(*again == SaveRecord(kind)) << kind;
    }
}

}  // namespace
