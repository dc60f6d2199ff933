// Navigation in the test environment: the engine's path query against the same Detour query
// made directly on the same mesh, interleaved in one run; and the time to build the
// environment's mesh through the engine against the bare Recast build of the same geometry.
#include <benchmark/benchmark.h>

#include <recastnavigation/DetourNavMeshQuery.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "bench/Interleaved.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/navigation/internal/NavMeshBuild.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::NavMesh;
using engine::Vec3;
using Clock = std::chrono::steady_clock;

constexpr int kQueries = 100;
constexpr int kMaxPolys = 512;
constexpr int kMaxCorners = 256;

engine::WorldOptions Options() {
    engine::WorldOptions options;
    options.contentFolder = KORAVELLE_CONTENT_DIR;
    options.dataFolder = std::filesystem::temp_directory_path() / "koravelle-bench-navigation";
    return options;
}

struct Query {
    Vec3 from;
    Vec3 to;
};

// The test environment loaded, its mesh built by the engine, the same mesh built directly from
// the same geometry, and 100 pairs of random points on the mesh.
class Environment {
public:
    Environment() : world_(Options()) {
        world_.Scenes().LoadScene("Test Environment");
        world_.Tick(1.0f / 60.0f);
        system_ = &world_.System<engine::NavMeshSystem>();
        system_->WaitUntilReady();
        input_ = engine::nav_detail::GatherGeometry(world_);
        if (auto built = engine::nav_detail::BuildNavMesh(input_)) {
            direct_ = std::move(built).Value();
        }
        query_ = dtAllocNavMeshQuery();
        if (direct_.mesh != nullptr) {
            query_->init(direct_.mesh.get(), 4096);
        }
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-38.0f, 38.0f);
        std::vector<Vec3> points;
        while (points.size() < 2 * kQueries && direct_.mesh != nullptr) {
            engine::NavMeshHit hit;
            if (NavMesh::SamplePosition(Vec3(across(random), 0.0f, across(random)), hit, 1.0f,
                                        NavMesh::AllAreas)) {
                points.push_back(hit.position);
            }
        }
        for (size_t i = 0; i + 1 < points.size(); i += 2) {
            queries_.push_back({points[i], points[i + 1]});
        }
    }
    ~Environment() { dtFreeNavMeshQuery(query_); }

    bool ready() const { return direct_.mesh != nullptr && queries_.size() == kQueries; }
    engine::World& world() { return world_; }
    engine::NavMeshSystem& system() { return *system_; }
    const engine::nav_detail::BuildInput& input() const { return input_; }

    // Corners found over all queries.
    int PathsEngine() {
        int corners = 0;
        engine::NavMeshPath path;
        for (const Query& q : queries_) {
            NavMesh::CalculatePath(q.from, q.to, NavMesh::AllAreas, path);
            corners += static_cast<int>(path.corners.size());
        }
        return corners;
    }
    int PathsDirect() {
        int corners = 0;
        dtQueryFilter filter;
        filter.setIncludeFlags(0xffff);
        const float extents[3] = {2.0f, 2.0f, 2.0f};
        for (const Query& q : queries_) {
            dtPolyRef start = 0;
            dtPolyRef end = 0;
            float startPos[3];
            float endPos[3];
            query_->findNearestPoly(&q.from.x, extents, &filter, &start, startPos);
            query_->findNearestPoly(&q.to.x, extents, &filter, &end, endPos);
            if (start == 0 || end == 0) {
                continue;
            }
            int count = 0;
            query_->findPath(start, end, startPos, endPos, &filter, polys_, &count, kMaxPolys);
            if (count == 0) {
                continue;
            }
            if (polys_[count - 1] != end) {
                query_->closestPointOnPoly(polys_[count - 1], endPos, endPos, nullptr);
            }
            int cornerCount = 0;
            query_->findStraightPath(startPos, endPos, polys_, count, corners_, nullptr, nullptr,
                                     &cornerCount, kMaxCorners);
            corners += cornerCount;
        }
        return corners;
    }

private:
    engine::World world_;
    engine::NavMeshSystem* system_ = nullptr;
    engine::nav_detail::BuildInput input_;
    engine::nav_detail::BuiltMesh direct_;
    dtNavMeshQuery* query_ = nullptr;
    std::vector<Query> queries_;
    dtPolyRef polys_[kMaxPolys];
    float corners_[kMaxCorners * 3];
};

void BM_NavigationPathEngineVersusDirect(benchmark::State& state) {
    Environment env;
    if (!env.ready() || env.PathsEngine() != env.PathsDirect()) {
        state.SkipWithError("no mesh, or the engine and Detour disagree on the paths");
        return;
    }
    bench_support::InterleaveEngineAndDirect(
        state, kQueries, 1e6, "us_per_path", [&] { return env.PathsEngine(); },
        [&] { return env.PathsDirect(); });
    state.counters["corners_per_path"] = env.PathsDirect() / static_cast<double>(kQueries);
}
BENCHMARK(BM_NavigationPathEngineVersusDirect)->MinTime(1.0);

// The engine's build (gathering the scene, the worker thread, putting the mesh in place)
// against Recast and Detour building the same triangles directly, alternating.
void BM_NavigationBuildTestEnvironment(benchmark::State& state) {
    Environment env;
    if (!env.ready()) {
        state.SkipWithError("the test environment has no navigation mesh");
        return;
    }
    Clock::duration engineTime{};
    Clock::duration directTime{};
    for (auto _ : state) {
        auto start = Clock::now();
        env.system().Rebuild();
        env.system().WaitUntilReady();
        engineTime += Clock::now() - start;
        start = Clock::now();
        benchmark::DoNotOptimize(engine::nav_detail::BuildNavMesh(env.input()));
        directTime += Clock::now() - start;
    }
    const double builds = static_cast<double>(state.iterations());
    const double engineMs = std::chrono::duration<double, std::milli>(engineTime).count() / builds;
    const double directMs = std::chrono::duration<double, std::milli>(directTime).count() / builds;
    state.counters["engine_ms_per_build"] = engineMs;
    state.counters["direct_ms_per_build"] = directMs;
    state.counters["ratio"] = engineMs / directMs;
    state.counters["input_triangles"] = env.input().TriangleCount();
    state.counters["mesh_triangles"] =
        static_cast<double>(env.system().Triangulation().areas.size());
}
BENCHMARK(BM_NavigationBuildTestEnvironment)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
