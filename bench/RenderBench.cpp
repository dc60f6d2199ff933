// Frames of the gameplay scene (the player in the test environment) at 1280 x 720: simulated
// alone, the baseline, and simulated then drawn with the OpenGL renderer into its offscreen
// target. The drawn frames report the simulation's and the rendering's share of each frame.
// Software GL on a virtual display is what the test machines have; run with
// `xvfb-run -a build/release/bench/koravelle_bench --benchmark_filter=Frame`.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Screen.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<engine::World> GameplayWorld() {
    engine::WorldOptions options;
    options.dataFolder = std::filesystem::temp_directory_path() / "koravelle-bench";
    auto world = std::make_unique<engine::World>(options);
    world->System<engine::Screen>().SetSize({1280.0f, 720.0f});
    world->scenes().LoadScene("Game Play");
    // Past the loads of the first frames, so that every measured frame is a frame of play.
    for (int i = 0; i < 10; ++i) {
        world->Tick(kFrame);
    }
    return world;
}

void BM_HeadlessFrame(benchmark::State& state) {
    auto world = GameplayWorld();
    for (auto _ : state) {
        world->Tick(kFrame);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderedFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    engine::WindowOptions windowOptions;
    windowOptions.hidden = true;
    std::string error;
    auto window = engine::Window::Create(windowOptions, &error);
    auto renderer = window != nullptr ? engine::GlRenderer::Create(&error) : nullptr;
    if (renderer == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto world = GameplayWorld();
    auto& scene = world->System<engine::RenderScene>();
    using Clock = std::chrono::steady_clock;
    double simulation = 0.0;
    double rendering = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        world->Tick(kFrame);
        const auto simulated = Clock::now();
        renderer->Render(scene.Collect());
        renderer->Finish();
        const auto drawn = Clock::now();
        simulation += std::chrono::duration<double>(simulated - start).count();
        rendering += std::chrono::duration<double>(drawn - simulated).count();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["simulation_ms"] = simulation * 1000.0 / frames;
    state.counters["rendering_ms"] = rendering * 1000.0 / frames;
}
BENCHMARK(BM_RenderedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
