#include "tests/support/TestWorld.h"

#include <unistd.h>
#include <atomic>
#include <cmath>
#include <fstream>

#include "engine/navigation/NavMesh.h"
#include "engine/scene/SceneManager.h"

namespace testing_support {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("koravelle-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

std::filesystem::path TempFolder::Write(const std::string& relative,
                                        const std::string& text) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

WorldTest::WorldTest() {
    engine::Log::ClearSinks();
    engine::Log::AddSink(log);
}

WorldTest::~WorldTest() {
    world_.reset();
    engine::Log::RemoveSink(log);
}

engine::World& WorldTest::MakeWorld(std::filesystem::path contentFolder) {
    engine::WorldOptions options;
    options.contentFolder = std::move(contentFolder);
    // A fresh data folder for every world: a test that makes several starts from nothing each time.
    options.dataFolder = data.path() / ("user" + std::to_string(worldsMade_++));
    options.seed = 12345;
    world_.emplace(options);
    return *world_;
}

engine::World& WorldTest::world() {
    if (!world_) {
        MakeWorld();
    }
    return *world_;
}

void WorldTest::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        world().Tick(dt);
        // As in headless runs, scene files read and navigation meshes built in the background
        // are waited for, so that what a test sees after a number of frames does not depend on
        // the machine's load.
        world().Scenes().FinishPendingReads();
        engine::NavMesh::WaitUntilReady();
    }
}

void WorldTest::StepSeconds(float seconds, float dt) {
    Step(static_cast<int>(std::lround(seconds / dt)), dt);
}

}  // namespace testing_support
