// The bot plays each level of the gameplay scene headless for a fixed number of frames; every
// frame's World::Tick is timed on its own. The counters give the median frame, the 99th
// percentile and the worst frame of the level in milliseconds, the worst and the 99th percentile
// as ratios against the median of the same run, the frame the worst one was, and the processor
// time the main thread spent in it (well below worst_ms, the machine held the thread up). Frame 1,
// the one that makes the scene, is reported apart as load_ms and left out of the rest.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/ZoneBot.h"
#include "game/core/PlayerPrefsManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// Thirty seconds of game time: the level's opening, its first missions and their panels.
constexpr int kFrames = 1800;

/// Processor time the calling thread has used, in milliseconds.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void BM_LevelFrames(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    // The missions' steps are info lines; ten levels of them would bury the table.
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    std::vector<double> times;
    std::vector<double> cpuTimes;
    double loadMs = 0.0;
    for (auto _ : state) {
        engine::WorldOptions options;
        options.dataFolder = std::filesystem::temp_directory_path() / "koravelle-bench-levels";
        std::filesystem::remove_all(options.dataFolder);
        engine::World world(options);
        world.System<engine::Screen>().SetSize({1280.0f, 720.0f});
        game::PlayerPrefsManager::SetCurrentLevel(level);
        world.Scenes().LoadScene("Game Play");
        game::ZoneBot bot(world);
        times.clear();
        cpuTimes.clear();
        for (int frame = 1; frame <= kFrames; ++frame) {
            bot.Step(kFrame);
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuMs();
            world.Tick(kFrame);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            if (frame == 1) {
                loadMs = ms;
            } else {
                times.push_back(ms);
                cpuTimes.push_back(ThreadCpuMs() - cpuStart);
            }
            // As the headless program does: what worker threads read or build is in by the next
            // frame, so every run sees the same frames.
            world.Scenes().FinishPendingReads();
            engine::NavMesh::WaitUntilReady();
        }
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    const auto worst = std::max_element(times.begin(), times.end());
    const int worstFrame = static_cast<int>(worst - times.begin()) + 2;
    const double worstMs = *worst;
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double p99 = sorted[sorted.size() * 99 / 100];
    state.counters["load_ms"] = loadMs;
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["worst_ms"] = worstMs;
    state.counters["p99_over_median"] = p99 / median;
    state.counters["worst_over_median"] = worstMs / median;
    state.counters["worst_frame"] = worstFrame;
    state.counters["worst_cpu_ms"] = cpuTimes[static_cast<std::size_t>(worst - times.begin())];
}

BENCHMARK(BM_LevelFrames)
    ->DenseRange(0, game::PlayerPrefsManager::totallevels)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
