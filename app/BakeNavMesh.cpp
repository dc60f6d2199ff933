// Bakes the navigation meshes of scene files: each scene is loaded alone in a headless world,
// its first frame run, and its mesh written beside it as `<name>.navmesh` (a scene without
// geometry has its file removed); the scenes it loads itself as it starts are let in, and the
// tiles it shares with them are baked too. With --check nothing is written: the program says which
// files are missing or stale and fails if any is.
//
//   koravelle-bake-navmesh [--content DIR] [--check] [scene ...]   (default: every scene file)

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/scene/SceneManager.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> SceneFiles(const fs::path& content) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(content / "scenes", error)) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// Loads `name` alone and bakes or checks it; false when that failed or (checking) the file is
/// not as it should be.
bool BakeOne(const fs::path& content, const fs::path& data, const std::string& name, bool check) {
    engine::WorldOptions options;
    options.contentFolder = content;
    options.dataFolder = data;
    engine::World world(options);
    // A scene run alone misses what other scenes give it, and its code says so; that is no
    // concern of the bake's, unless the scene cannot be loaded at all.
    auto log = std::make_shared<engine::CaptureSink>();
    engine::Log::ClearSinks();
    engine::Log::AddSink(log);
    world.Scenes().LoadScene(name);
    world.Tick(1.0f / 60.0f);
    engine::Scene* scene = world.Scenes().GetSceneByName(name);
    if (scene == nullptr) {
        std::fprintf(stderr, "%s: the scene could not be loaded\n", name.c_str());
        for (const std::string& line : log->Texts(engine::LogLevel::Error)) {
            std::fprintf(stderr, "  %s\n", line.c_str());
        }
        return false;
    }
    if (check) {
        const engine::BakedNavMeshCheck result = engine::CheckBakedNavMesh(world, *scene);
        const bool good = result.state == engine::BakedNavMeshState::UpToDate ||
                          result.state == engine::BakedNavMeshState::NotNeeded;
        std::printf("%s: %s%s%s\n", result.file.string().c_str(),
                    std::string(engine::ToString(result.state)).c_str(),
                    result.what.empty() ? "" : ": ", result.what.c_str());
        return good;
    }
    engine::Result<engine::BakedNavMeshState> baked = engine::BakeNavMesh(world, *scene);
    if (baked && baked.Value() == engine::BakedNavMeshState::UpToDate) {
        // Scenes it loads as it starts come in over the next frames; the tiles it shares with
        // them are baked once they are all in (and the scene is still there).
        const int alone = world.Scenes().sceneCount();
        int steady = 0;
        for (int frame = 0; frame < 600 && steady < 60; ++frame) {
            const int before = world.Scenes().sceneCount();
            world.Scenes().FinishPendingReads();
            world.Tick(1.0f / 60.0f);
            steady = world.Scenes().sceneCount() == before ? steady + 1 : 0;
        }
        scene = world.Scenes().GetSceneByName(name);
        if (scene != nullptr && world.Scenes().sceneCount() > alone) {
            baked = engine::BakeNavMesh(world, *scene);
        }
    }
    if (!baked) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), baked.Error().c_str());
        return false;
    }
    std::printf(
        "%s: %s\n", name.c_str(),
        baked.Value() == engine::BakedNavMeshState::UpToDate ? "baked" : "no geometry, no file");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Bakes the navigation meshes of scene files"};
    fs::path content = KORAVELLE_CONTENT_DIR;
    bool check = false;
    std::vector<std::string> scenes;
    app.add_option("--content", content, "content folder (holds scenes/)");
    app.add_flag("--check", check, "only report missing or stale files");
    app.add_option("scenes", scenes, "scene names (default: every scene file)");
    CLI11_PARSE(app, argc, argv);
    if (scenes.empty()) {
        scenes = SceneFiles(content);
    }
    const fs::path data =
        fs::temp_directory_path() / ("koravelle-bake-" + std::to_string(::getpid()));
    bool good = true;
    for (const std::string& name : scenes) {
        good = BakeOne(content, data, name, check) && good;
    }
    std::error_code error;
    fs::remove_all(data, error);
    return good ? 0 : 1;
}
