// The bot plays each level as the game shows it: 1280 × 720, drawn by the OpenGL renderer (under
// xvfb-run that is the software rasteriser), the HUD over the scene. Per level it reports the
// median, 99th-percentile and slowest frame, and each of them split into simulation (the bot and
// World::Tick), scene drawing and HUD drawing, each timed up to a Finish, and the medians of the
// rasteriser's work in a frame: the triangles lit, those cast into the shadow map and the meshes
// drawn. x_baseline is the level's median frame against the median of the baseline measured
// first in the same run: level 0 played in "Test Environment", the small test place, whatever
// environment the shipped level uses (every mission is switched to it in a copy of the content
// folder).
//
// Loading a level is timed apart, in the order a player waits for it: the scene files read
// (until "Game Play" and its environment are both in), the navigation mesh built, and the first
// frame drawn; load_ms is their sum.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/koravelle_bench
//       --benchmark_filter=LevelPlay

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/GlDisplay.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/navigation/NavMesh.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"
#include "game/bot/ZoneBot.h"
#include "game/core/PlayerPrefsManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// Ten seconds of game time at most: a level ends earlier when its reward's "Next" is pressed.
constexpr int kMostFrames = 600;
constexpr int kWidth = bench_support::GlDisplay::kWidth;
constexpr int kHeight = bench_support::GlDisplay::kHeight;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

using Display = bench_support::GlDisplay;

/// A copy of the content folder (links to the shipped files) whose "Game Play" plays every
/// mission in "Test Environment"; empty when the environment loader does not offer it.
std::filesystem::path TestEnvironmentContent() {
    const std::filesystem::path shipped = KORAVELLE_CONTENT_DIR;
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / "koravelle-bench-test-environment";
    std::filesystem::remove_all(copy);
    std::filesystem::create_directories(copy / "scenes");
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        if (entry.path().filename() != "scenes") {
            std::filesystem::create_directory_symlink(entry.path(), copy / entry.path().filename());
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "scenes")) {
        if (entry.path().filename() != "Game Play.json") {
            std::filesystem::create_symlink(entry.path(),
                                            copy / "scenes" / entry.path().filename());
        }
    }
    std::ifstream in(shipped / "scenes" / "Game Play.json");
    nlohmann::json gameplay = nlohmann::json::parse(in);
    std::optional<int> index;
    std::vector<nlohmann::json*> activities;
    auto walk = [&](auto& self, nlohmann::json& object) -> void {
        if (object.contains("components")) {
            for (nlohmann::json& component : object["components"]) {
                if (component["type"] == "EnvironmentSceneLoadManager") {
                    const auto& names = component["sceneName"];
                    const auto found = std::find(names.begin(), names.end(), "Test Environment");
                    if (found != names.end()) {
                        index = static_cast<int>(found - names.begin());
                    }
                } else if (component["type"] == "Activity") {
                    activities.push_back(&component);
                }
            }
        }
        if (object.contains("children")) {
            for (nlohmann::json& child : object["children"]) {
                self(self, child);
            }
        }
    };
    for (nlohmann::json& object : gameplay["objects"]) {
        walk(walk, object);
    }
    if (!index) {
        return {};
    }
    for (nlohmann::json* activity : activities) {
        (*activity)["EnvironmentIndex"] = *index;
    }
    std::ofstream(copy / "scenes" / "Game Play.json") << gameplay.dump(2);
    return copy;
}

struct Percentiles {
    double median = 0.0;
    double p99 = 0.0;
    double slowest = 0.0;
};

Percentiles Of(std::vector<double> values) {
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values[values.size() * 99 / 100], values.back()};
}

/// The baseline's median frame, once it has been measured in this run.
std::optional<double> baselineMedian;

/// Plays `level` from its load, once per iteration; fills the counters with the last play's
/// figures.
void PlayLevel(benchmark::State& state, int level, const std::filesystem::path& content) {
    Display& display = Display::Get();
    if (display.renderer == nullptr) {
        state.SkipWithError(display.error.c_str());
        return;
    }
    engine::GlRenderer& renderer = *display.renderer;
    const engine::Vec2 screen(kWidth, kHeight);
    // What the rasteriser was given to draw each frame.
    std::vector<double> litTriangles, casterTriangles, meshes;
    auto draw = [&](engine::World& world, double& sceneMs, double& hudMs) {
        const auto start = Clock::now();
        renderer.Render(world.System<engine::RenderScene>().Collect());
        renderer.Finish();
        const auto drawn = Clock::now();
        const engine::GlRenderer::Stats& stats = renderer.LastStats();
        litTriangles.push_back(stats.trianglesDrawn);
        casterTriangles.push_back(stats.casterTriangles);
        meshes.push_back(stats.meshesDrawn);
        renderer.RenderUi(
            engine::BuildUiDrawList(world, screen, display.regular.get(), display.bold.get()),
            screen);
        renderer.Finish();
        sceneMs = Ms(drawn - start);
        hudMs = Ms(Clock::now() - drawn);
    };
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    std::vector<double> total, simulation, scene, hud;
    double readMs = 0.0, navMeshMs = 0.0, firstFrameMs = 0.0;
    for (auto _ : state) {
        engine::WorldOptions options;
        options.dataFolder = std::filesystem::temp_directory_path() / "koravelle-bench-play";
        options.contentFolder = content;
        std::filesystem::remove_all(options.dataFolder);
        engine::World world(options);
        world.System<engine::Screen>().SetSize(screen);
        game::PlayerPrefsManager::SetCurrentLevel(level);

        // Loading: the scene files, then the navigation mesh, then the first frame drawn.
        const auto loadStart = Clock::now();
        world.Scenes().LoadScene("Game Play");
        for (int frame = 0; frame < 600 && world.Scenes().sceneCount() < 2; ++frame) {
            world.Tick(kFrame);
            world.Scenes().FinishPendingReads();
        }
        const auto read = Clock::now();
        if (world.Scenes().sceneCount() < 2) {
            state.SkipWithError("the level and its environment did not load");
            break;
        }
        engine::NavMesh::WaitUntilReady();
        const auto built = Clock::now();
        double sceneMs = 0.0, hudMs = 0.0;
        draw(world, sceneMs, hudMs);
        readMs = Ms(read - loadStart);
        navMeshMs = Ms(built - read);
        firstFrameMs = sceneMs + hudMs;

        game::ZoneBot bot(world);
        total.clear();
        litTriangles.clear();
        casterTriangles.clear();
        meshes.clear();
        simulation.clear();
        scene.clear();
        hud.clear();
        for (int frame = 0;
             frame < kMostFrames && game::PlayerPrefsManager::CurrentLevel() == level; ++frame) {
            const auto start = Clock::now();
            bot.Step(kFrame);
            world.Tick(kFrame);
            const double simulationMs = Ms(Clock::now() - start);
            // What worker threads read or build is in by the next frame, so that every run
            // sees the same frames; the waits are not part of the frame.
            world.Scenes().FinishPendingReads();
            engine::NavMesh::WaitUntilReady();
            draw(world, sceneMs, hudMs);
            simulation.push_back(simulationMs);
            scene.push_back(sceneMs);
            hud.push_back(hudMs);
            total.push_back(simulationMs + sceneMs + hudMs);
        }
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    if (state.error_occurred()) {
        return;
    }
    if (total.empty()) {
        state.SkipWithError("no frame of the level was played: it has no mission");
        return;
    }
    const Percentiles frame = Of(total);
    state.counters["frames"] = static_cast<double>(total.size());
    state.counters["median_ms"] = frame.median;
    state.counters["p99_ms"] = frame.p99;
    state.counters["slowest_ms"] = frame.slowest;
    for (const auto& [name, values] :
         {std::pair{"sim", &simulation}, std::pair{"scene", &scene}, std::pair{"hud", &hud}}) {
        const Percentiles part = Of(*values);
        state.counters[std::string(name) + "_median_ms"] = part.median;
        state.counters[std::string(name) + "_p99_ms"] = part.p99;
        state.counters[std::string(name) + "_slowest_ms"] = part.slowest;
    }
    state.counters["lit_triangles"] = Of(litTriangles).median;
    state.counters["caster_triangles"] = Of(casterTriangles).median;
    state.counters["meshes"] = Of(meshes).median;
    state.counters["load_read_ms"] = readMs;
    state.counters["load_navmesh_ms"] = navMeshMs;
    state.counters["load_first_frame_ms"] = firstFrameMs;
    state.counters["load_ms"] = readMs + navMeshMs + firstFrameMs;
    state.counters["software"] = renderer.IsSoftware() ? 1.0 : 0.0;
    if (baselineMedian) {
        state.counters["x_baseline"] = frame.median / *baselineMedian;
    }
    if (!baselineMedian && content != std::filesystem::path(KORAVELLE_CONTENT_DIR)) {
        baselineMedian = frame.median;
    }
}

void BM_LevelPlayBaseline(benchmark::State& state) {
    const std::filesystem::path content = TestEnvironmentContent();
    if (content.empty()) {
        state.SkipWithError("Game Play's environment loader offers no \"Test Environment\"");
        return;
    }
    PlayLevel(state, 0, content);
}

void BM_LevelPlay(benchmark::State& state) {
    PlayLevel(state, static_cast<int>(state.range(0)), KORAVELLE_CONTENT_DIR);
}

// The baseline first: the levels' x_baseline needs it. It plays twice and keeps the second
// play's figures: the first one also pays for the renderer's first use (shaders, buffers).
BENCHMARK(BM_LevelPlayBaseline)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelPlay)
    ->DenseRange(0, game::PlayerPrefsManager::totallevels)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
