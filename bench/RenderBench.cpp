// Frames of the gameplay scene at 1280 x 720. The headless frame is the simulation alone. The
// rendered frame plays each level past its opening fade and then draws every frame as the game
// does, straight into the window at full resolution, timing apart the scene (Render), the HUD
// (RenderUi) and the swap (Present and SwapBuffers), each up to a Finish. After every game frame
// it draws a minimal GL frame (a clear, one full-screen fill and the swap) in the same window,
// so that `x_minimal` compares the two in the same run; `draw_fps` counts the drawing alone.
// Software GL on a virtual display is what the test machines have; run with
// `xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/koravelle_bench
// --benchmark_filter=Frame`, and for two cores prefix `taskset -c 0,1` and set LP_NUM_THREADS=2.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/navigation/NavMesh.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderScene.h"
#include "engine/render/StaticScenery.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"
#include "game/core/PlayerPrefsManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// "Game Play" at `level` in a fresh data folder, run for `frames` fixed frames, each waiting
/// for the loads it started, as the game's fixed-frame runs do.
std::unique_ptr<engine::World> GameplayWorld(int level, int frames) {
    engine::WorldOptions options;
    options.dataFolder =
        std::filesystem::temp_directory_path() / ("koravelle-bench-level-" + std::to_string(level));
    std::error_code ignored;
    std::filesystem::remove_all(options.dataFolder, ignored);
    auto world = std::make_unique<engine::World>(options);
    world->System<engine::Screen>().SetSize({1280.0f, 720.0f});
    game::PlayerPrefsManager::SetCurrentLevel(level);
    world->Scenes().LoadScene("Game Play");
    for (int i = 0; i < frames; ++i) {
        world->Tick(kFrame);
        world->Scenes().FinishPendingReads();
        engine::NavMesh::WaitUntilReady();
    }
    return world;
}

/// The least a frame can cost: a clear, one full-screen fill of a constant colour and the swap,
/// drawn with GL directly into the window.
class MinimalFrame {
public:
    MinimalFrame() {
        const char* vertex =
            "#version 330 core\n"
            "void main() {\n"
            "    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n"
            "    gl_Position = vec4(p, 0.0, 1.0);\n"
            "}\n";
        const char* fragment =
            "#version 330 core\n"
            "out vec4 color;\n"
            "void main() { color = vec4(0.3, 0.5, 0.7, 1.0); }\n";
        program_ = glCreateProgram();
        for (const auto& [kind, text] :
             {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
            const GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(program_, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program_);
        glGenVertexArrays(1, &vao_);
    }
    ~MinimalFrame() {
        glDeleteProgram(program_);
        glDeleteVertexArrays(1, &vao_);
    }
    MinimalFrame(const MinimalFrame&) = delete;
    MinimalFrame& operator=(const MinimalFrame&) = delete;

    void Draw(engine::Window& window, int width, int height) const {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program_);
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        window.SwapBuffers();
        glFinish();
    }

private:
    GLuint program_ = 0;
    GLuint vao_ = 0;
};

void BM_HeadlessFrame(benchmark::State& state) {
    auto world = GameplayWorld(0, 10);
    for (auto _ : state) {
        world->Tick(kFrame);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The argument is the level. Frames start at frame 200, past the opening fade (a second's hold,
/// then a second's fade).
void BM_RenderedFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    engine::WindowOptions windowOptions;
    windowOptions.width = 1280;
    windowOptions.height = 720;
    auto opened = engine::Window::Create(windowOptions);
    if (!opened) {
        state.SkipWithError(opened.Error().c_str());
        return;
    }
    auto window = std::move(opened).Value();
    auto made = engine::GlRenderer::Create();
    if (!made) {
        state.SkipWithError(made.Error().c_str());
        return;
    }
    auto renderer = std::move(made).Value();
    const auto regular = engine::Font::Load(engine::Font::DefaultPath(false), 32.0f);
    const auto bold = engine::Font::Load(engine::Font::DefaultPath(true), 32.0f);
    renderer->DrawToWindow(true);
    auto world = GameplayWorld(static_cast<int>(state.range(0)), 200);
    auto& scene = world->System<engine::RenderScene>();
    const engine::Vec2 screen = world->System<engine::Screen>().Size();
    const int width = static_cast<int>(screen.x);
    const int height = static_cast<int>(screen.y);
    const MinimalFrame minimal;
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    double simulation = 0.0;
    double sceneTime = 0.0;
    double hud = 0.0;
    double swap = 0.0;
    double minimalTime = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        world->Tick(kFrame);
        const auto simulated = Clock::now();
        renderer->Render(scene.Collect());
        renderer->Finish();
        const auto drawn = Clock::now();
        renderer->RenderUi(engine::BuildUiDrawList(*world, screen, regular.get(), bold.get()),
                           screen);
        renderer->Finish();
        const auto overlaid = Clock::now();
        renderer->Present(width, height);
        window->SwapBuffers();
        renderer->Finish();
        const auto done = Clock::now();
        minimal.Draw(*window, width, height);
        const auto minimalDone = Clock::now();
        simulation += seconds(simulated - start);
        sceneTime += seconds(drawn - simulated);
        hud += seconds(overlaid - drawn);
        swap += seconds(done - overlaid);
        minimalTime += seconds(minimalDone - done);
    }
    const auto frames = static_cast<double>(state.iterations());
    const double drawing = sceneTime + hud + swap;
    state.counters["draw_fps"] = frames / drawing;
    state.counters["simulation_ms"] = simulation * 1000.0 / frames;
    state.counters["scene_ms"] = sceneTime * 1000.0 / frames;
    state.counters["hud_ms"] = hud * 1000.0 / frames;
    state.counters["swap_ms"] = swap * 1000.0 / frames;
    // What the last frame drew.
    const engine::GlRenderer::Stats& drew = renderer->LastStats();
    state.counters["meshes"] = drew.meshesDrawn;
    state.counters["culled"] = drew.meshesCulled;
    state.counters["too_small"] = drew.meshesTooSmall;
    state.counters["triangles"] = drew.trianglesDrawn;
    state.counters["casters"] = drew.castersDrawn;
    state.counters["caster_triangles"] = drew.casterTriangles;
    state.counters["hud_items"] = drew.hudItems;
    state.counters["hud_draws"] = drew.hudDraws;
    state.counters["merged"] = scene.Scenery().MemberCount();
    state.counters["merged_cells"] = scene.Scenery().CellCount();
    state.counters["minimal_fps"] = frames / minimalTime;
    state.counters["x_minimal"] = drawing / minimalTime;
}
BENCHMARK(BM_RenderedFrame)
    ->ArgName("level")
    ->DenseRange(0, game::PlayerPrefsManager::totallevels)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
