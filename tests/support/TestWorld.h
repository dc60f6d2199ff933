#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace testing_support {

/// A fresh folder under the system's temporary directory, removed with its contents at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    /// Writes a file below the folder, making its parent folders.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path_;
};

/// Each test gets a fresh world whose settings live in a temporary data folder, and a log that
/// records every line (the console stays quiet).
class WorldTest : public ::testing::Test {
protected:
    WorldTest();
    ~WorldTest() override;

    /// Makes a world (replacing any earlier one) with empty settings; tests that need another
    /// content folder call it with one first.
    engine::World& MakeWorld(std::filesystem::path contentFolder = {});
    engine::World& world();
    /// Runs frames of a fixed length.
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    /// Runs frames until `seconds` of real time have passed, in frames of dt.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

    TempFolder data;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();

private:
    std::optional<engine::World> world_;
    int worldsMade_ = 0;
};

}  // namespace testing_support
