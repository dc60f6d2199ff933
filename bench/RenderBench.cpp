// Frames of the gameplay scene (the player in the test environment, the level's guide line,
// zone and sparkles, the HUD) at 1280 x 720: simulated alone, the baseline, and simulated then
// drawn with the OpenGL renderer into its offscreen target, the scene and then the HUD. The
// drawn frames report the simulation's, the scene's and the HUD's share of each frame (the HUD's
// with presenting the frame in the hidden window), with the scene drawn at full resolution and
// at two lower resolution scales, straight into the window as the game does, and once through
// the offscreen target for comparison.
// Software GL on a virtual display is what the test machines have; run with
// `xvfb-run -a build/release/bench/koravelle_bench --benchmark_filter=Frame`, and for two
// cores prefix `taskset -c 0,1` and set LP_NUM_THREADS=2.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<engine::World> GameplayWorld() {
    engine::WorldOptions options;
    options.dataFolder = std::filesystem::temp_directory_path() / "koravelle-bench";
    auto world = std::make_unique<engine::World>(options);
    world->System<engine::Screen>().SetSize({1280.0f, 720.0f});
    world->Scenes().LoadScene("Game Play");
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
    const auto regular = engine::Font::Load(engine::Font::DefaultPath(false), 32.0f);
    const auto bold = engine::Font::Load(engine::Font::DefaultPath(true), 32.0f);
    // The first argument is the resolution scale of the scene in percent; the HUD is always full
    // size. The second says where the frame goes: 0 into the offscreen target and then copied
    // to the window, 1 straight into the window's buffers, as the game does.
    renderer->SetResolutionScale(static_cast<float>(state.range(0)) / 100.0f);
    const bool toWindow = state.range(1) != 0;
    renderer->DrawToWindow(toWindow);
    auto world = GameplayWorld();
    auto& scene = world->System<engine::RenderScene>();
    const engine::Vec2 screen = world->System<engine::Screen>().Size();
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    double simulation = 0.0;
    double rendering = 0.0;
    double hud = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        world->Tick(kFrame);
        const auto simulated = Clock::now();
        renderer->Render(scene.Collect());
        renderer->Finish();
        const auto drawn = Clock::now();
        renderer->RenderUi(engine::BuildUiDrawList(*world, screen, regular.get(), bold.get()),
                           screen);
        renderer->Present(static_cast<int>(screen.x), static_cast<int>(screen.y));
        window->SwapBuffers();
        renderer->Finish();
        const auto done = Clock::now();
        simulation += seconds(simulated - start);
        rendering += seconds(drawn - simulated);
        hud += seconds(done - drawn);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["simulation_ms"] = simulation * 1000.0 / frames;
    state.counters["rendering_ms"] = rendering * 1000.0 / frames;
    state.counters["hud_and_present_ms"] = hud * 1000.0 / frames;
}
BENCHMARK(BM_RenderedFrame)
    ->ArgNames({"scale_percent", "to_window"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({70, 1})
    ->Args({50, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
