// A level load ("Game Play" and the environment it adds, until the navigation mesh is in place)
// with the shipped baked navigation meshes and with a copy of the content that has none, taking
// turns at going first; the counters give the median of each in milliseconds and their ratio.
// mesh_*_ms is the part of the load spent waiting for the mesh once the environment is in.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/GamePlayScenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSystem.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct LoadTimes {
    double loadMs = 0.0;
    double meshMs = 0.0;
    engine::NavMeshSystem::TileCounts tiles;
};

LoadTimes LoadLevel(const fs::path& content) {
    engine::WorldOptions options;
    options.contentFolder = content;
    options.dataFolder = fs::temp_directory_path() / "koravelle-bench-bake";
    engine::World world(options);
    const auto start = Clock::now();
    bench_support::LoadGamePlayWithEnvironment(world);
    const auto environment = Clock::now();
    engine::NavMesh::WaitUntilReady();
    const auto end = Clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            std::chrono::duration<double, std::milli>(end - environment).count(),
            world.System<engine::NavMeshSystem>().TilesInPlace()};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_LevelLoadBakedNavMesh(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const fs::path unbaked = fs::temp_directory_path() / "koravelle-bench-unbaked-content";
    fs::remove_all(unbaked);
    fs::copy(KORAVELLE_CONTENT_DIR, unbaked, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(unbaked / "scenes")) {
        if (entry.path().extension() == ".navmesh") {
            fs::remove(entry.path());
        }
    }
    std::vector<double> baked, built, bakedMesh, builtMesh;
    engine::NavMeshSystem::TileCounts tiles;
    for (auto _ : state) {
        for (int round = 0; round < 10; ++round) {
            const bool bakedFirst = round % 2 == 0;
            const LoadTimes first = LoadLevel(bakedFirst ? KORAVELLE_CONTENT_DIR : unbaked);
            const LoadTimes second = LoadLevel(bakedFirst ? unbaked : KORAVELLE_CONTENT_DIR);
            const LoadTimes& withFile = bakedFirst ? first : second;
            const LoadTimes& without = bakedFirst ? second : first;
            tiles = withFile.tiles;
            baked.push_back(withFile.loadMs);
            bakedMesh.push_back(withFile.meshMs);
            built.push_back(without.loadMs);
            builtMesh.push_back(without.meshMs);
        }
    }
    fs::remove_all(unbaked);
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    state.counters["load_baked_ms"] = Median(baked);
    state.counters["load_built_ms"] = Median(built);
    state.counters["baked_over_built"] = Median(baked) / Median(built);
    state.counters["mesh_baked_ms"] = Median(bakedMesh);
    state.counters["mesh_built_ms"] = Median(builtMesh);
    state.counters["tiles_from_files"] = tiles.baked;
    state.counters["tiles_built"] = tiles.built;
}

BENCHMARK(BM_LevelLoadBakedNavMesh)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
