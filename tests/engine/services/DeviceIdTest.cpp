/*
 * Checks the identifier that a device gets at first launch and keeps in a file named device-id.
 * LoadOrCreateDeviceId returns the stored id if the file holds a good one; otherwise it makes a
 * new one, moving whatever stood in its place to a .damaged name and logging a warning. Calling it
 * again on the same folder plays the part of a restart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/DeviceId.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;

class DeviceId : public ::testing::Test {
protected:
    // The sink is registered with the global log, so it must be removed again or later tests would
    // write into it too.
    DeviceId() { engine::Log::AddSink(log); }
    ~DeviceId() override { engine::Log::RemoveSink(log); }

    testing_support::TempFolder data;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
};

TEST_F(DeviceId, NewIdsAreVersionFourUuidsThatDoNotRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string id = engine::NewUuid();
        EXPECT_TRUE(engine::IsUuid(id)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
    // Besides the empty and malformed texts, these are a version digit of 1 instead of 4, upper
    // case letters, and a variant digit of c where only 8, 9, a or b is valid.
    for (const char* notOne :
         {"", "not-a-uuid", "6f1c2b8e-3d4a-1b2c-8d9e-0a1b2c3d4e5f",
          "6F1C2B8E-3D4A-4B2C-8D9E-0A1B2C3D4E5F", "6f1c2b8e-3d4a-4b2c-cd9e-0a1b2c3d4e5f"}) {
        EXPECT_FALSE(engine::IsUuid(notOne)) << notOne;
    }
}

TEST_F(DeviceId, IsMadeAtFirstLaunchAndStaysTheSameAcrossRestarts) {
    // Neither folder level exists yet, so the call has to create both.
    const fs::path folder = data.path() / "first" / "launch";
    const std::string first = engine::LoadOrCreateDeviceId(folder);
    EXPECT_EQ(ReadBytes(folder / "device-id"), first + "\n");
    EXPECT_EQ(engine::LoadOrCreateDeviceId(folder), first);
    EXPECT_EQ(engine::LoadOrCreateDeviceId(folder), first);
    EXPECT_NE(engine::LoadOrCreateDeviceId(data.path() / "another"), first);
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(DeviceId, ADamagedFileIsKeptAsideAndReplaced) {
    data.Write("device-id", "garbage\n");
    // The first name for a kept file is taken, so the new damage must go to .damaged.1 and leave
    // the earlier one as it was.
    data.Write("device-id.damaged", "an earlier one\n");
    const std::string id = engine::LoadOrCreateDeviceId(data.path());
    EXPECT_TRUE(engine::IsUuid(id));
    EXPECT_EQ(ReadBytes(data.path() / "device-id"), id + "\n");
    EXPECT_EQ(ReadBytes(data.path() / "device-id.damaged"), "an earlier one\n");
    EXPECT_EQ(ReadBytes(data.path() / "device-id.damaged.1"), "garbage\n");
    EXPECT_TRUE(log->Contains("device-id.damaged.1", engine::LogLevel::Warning));
    EXPECT_EQ(engine::LoadOrCreateDeviceId(data.path()), id);
}

TEST_F(DeviceId, WhatIsNotASmallRegularFileIsRefusedAtOnceKeptAsideAndReplaced) {
    for (const testing_support::StandIn standIn : testing_support::kStandIns) {
        SCOPED_TRACE(testing_support::Name(standIn));
        const fs::path folder = data.path() / testing_support::Name(standIn);
        testing_support::MakeStandIn(folder / "device-id", standIn);
        log->Clear();

        const std::string id = engine::LoadOrCreateDeviceId(folder);

        EXPECT_TRUE(engine::IsUuid(id)) << id;
        EXPECT_EQ(ReadBytes(folder / "device-id"), id + "\n");
        const fs::path kept = folder / "device-id.damaged";
        // symlink_status looks at the entry itself, so a link that was moved aside counts whatever
        // it points to.
        EXPECT_TRUE(fs::symlink_status(kept).type() != fs::file_type::not_found);
        const std::vector<std::string> warnings = log->Texts(engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("'" + (folder / "device-id").string() + "' is refused ("),
                  std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[0].find(standIn == testing_support::StandIn::HugeFile
                                       ? "too large: 2147483648 bytes, more than the 4096 bytes"
                                       : "not a regular file"),
                  std::string::npos)
            << warnings[0];
        EXPECT_EQ(engine::LoadOrCreateDeviceId(folder), id) << "the next start reads the new id";
    }
}

}  // namespace
