// Navigation on the shipped "Game Play" with its environment: the engine's path query against
// Detour's findPath and findStraightPath made directly on the same mesh, interleaved in one run;
// and the mesh build at 1, 4 and 16 times the shipped geometry.
#include <benchmark/benchmark.h>

#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/GamePlayScenes.h"
#include "bench/Interleaved.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/navigation/internal/NavMeshBuild.h"

namespace {

using engine::NavMesh;
using engine::Vec3;
using engine::nav_detail::BuildInput;
using Clock = std::chrono::steady_clock;

constexpr int kQueries = 100;
// Capacity of the polygon corridor in PathsDirect, where findPath writes at most this many
// references into polys_.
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

struct Bounds {
    Vec3 min{1e30f};
    Vec3 max{-1e30f};
};

Bounds BoundsOf(const BuildInput& input) {
    Bounds b;
    for (size_t i = 0; i + 2 < input.vertices.size(); i += 3) {
        const Vec3 p(input.vertices[i], input.vertices[i + 1], input.vertices[i + 2]);
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// The shipped level loaded; its mesh built by the engine and, from the very geometry the engine
// gathered for it, by the build directly, so that Detour's own query runs on the same mesh; and
// 100 pairs of random points on the mesh.
class GamePlay {
public:
    GamePlay() : world_(Options()) {
        if (!bench_support::LoadGamePlayWithEnvironment(world_)) {
            return;
        }
        system_ = &world_.System<engine::NavMeshSystem>();
        // Gathered right after the engine's own build, with no frame between: both see the
        // same geometry.
        system_->Rebuild();
        system_->WaitUntilReady();
        input_ = engine::nav_detail::GatherGeometry(world_);
        if (auto built = engine::nav_detail::BuildNavMesh(input_)) {
            direct_ = std::move(built).Value();
        }
        query_ = dtAllocNavMeshQuery();
        if (direct_.mesh == nullptr) {
            return;
        }
        query_->init(direct_.mesh.get(), 4096);
        const Bounds bounds = BoundsOf(input_);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> acrossX(bounds.min.x, bounds.max.x);
        std::uniform_real_distribution<float> acrossZ(bounds.min.z, bounds.max.z);
        std::vector<Vec3> points;
        for (int tries = 0; points.size() < 2 * kQueries && tries < 100000; ++tries) {
            engine::NavMeshHit hit;
            if (NavMesh::SamplePosition(Vec3(acrossX(random), 0.0f, acrossZ(random)), hit, 1.0f,
                                        NavMesh::AllAreas)) {
                points.push_back(hit.position);
            }
        }
        for (size_t i = 0; i + 1 < points.size(); i += 2) {
            queries_.push_back({points[i], points[i + 1]});
        }
    }
    ~GamePlay() { dtFreeNavMeshQuery(query_); }

    bool ready() const { return direct_.mesh != nullptr && queries_.size() == kQueries; }
    engine::NavMeshSystem& system() { return *system_; }
    const BuildInput& input() const { return input_; }

    // Corners found over all queries.
    int PathsEngine() {
        int corners = 0;
        for (const Query& q : queries_) {
            NavMesh::CalculatePath(q.from, q.to, NavMesh::AllAreas, path_);
            corners += static_cast<int>(path_.corners.size());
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
    BuildInput input_;
    engine::nav_detail::BuiltMesh direct_;
    dtNavMeshQuery* query_ = nullptr;
    std::vector<Query> queries_;
    engine::NavMeshPath path_;
    dtPolyRef polys_[kMaxPolys];
    // Three floats for each corner, 768 in all.
    float corners_[kMaxCorners * 3];
};

void BM_NavigationPathEngineVersusDirect(benchmark::State& state) {
    GamePlay level;
    if (!level.ready() || level.PathsEngine() != level.PathsDirect()) {
        state.SkipWithError("no mesh, or the engine and Detour disagree on the paths");
        return;
    }
    bench_support::InterleaveEngineAndDirect(
        state, kQueries, 1e6, "us_per_path", [&] { return level.PathsEngine(); },
        [&] { return level.PathsDirect(); });
    state.counters["corners_per_path"] = level.PathsDirect() / static_cast<double>(kQueries);
}
BENCHMARK(BM_NavigationPathEngineVersusDirect)->MinTime(1.0);

int PolygonCount(const engine::nav_detail::BuiltMesh& built) {
    int count = 0;
    const dtNavMesh* mesh = built.mesh.get();
    for (int i = 0; mesh != nullptr && i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        count += tile != nullptr && tile->header != nullptr ? tile->header->polyCount : 0;
    }
    return count;
}

// `copies` by `copies` copies of the geometry side by side, a metre apart.
BuildInput Tiled(const BuildInput& input, int copies) {
    const Bounds bounds = BoundsOf(input);
    const Vec3 step = bounds.max - bounds.min + Vec3(1.0f);
    BuildInput result;
    result.settings = input.settings;
    const int vertexCount = static_cast<int>(input.vertices.size() / 3);
    for (int cx = 0; cx < copies; ++cx) {
        for (int cz = 0; cz < copies; ++cz) {
            const int base = static_cast<int>(result.vertices.size() / 3);
            for (int v = 0; v < vertexCount; ++v) {
                result.vertices.push_back(input.vertices[3 * v] + step.x * static_cast<float>(cx));
                result.vertices.push_back(input.vertices[3 * v + 1]);
                result.vertices.push_back(input.vertices[3 * v + 2] +
                                          step.z * static_cast<float>(cz));
            }
            for (int index : input.triangles) {
                result.triangles.push_back(base + index);
            }
            result.areas.insert(result.areas.end(), input.areas.begin(), input.areas.end());
        }
    }
    return result;
}

// The build of the shipped level's geometry, of four copies of it and of sixteen, one after the
// other in each iteration; the ratios say how the cost grows with the scene (4 and 16 when it
// grows linearly). The engine's whole rebuild (gathering, the workers, putting the mesh in
// place) of the shipped level is measured beside them.
void BM_NavigationBuildScaling(benchmark::State& state) {
    GamePlay level;
    if (!level.ready()) {
        state.SkipWithError("the shipped level has no navigation mesh");
        return;
    }
    const std::vector<int> scales = {1, 2, 4};
    std::vector<BuildInput> inputs;
    for (int copies : scales) {
        inputs.push_back(Tiled(level.input(), copies));
    }
    std::vector<Clock::duration> times(scales.size());
    std::vector<double> polygons(scales.size());
    Clock::duration engineTime{};
    for (auto _ : state) {
        for (size_t i = 0; i < inputs.size(); ++i) {
            const auto start = Clock::now();
            const auto built = engine::nav_detail::BuildNavMesh(inputs[i]);
            times[i] += Clock::now() - start;
            polygons[i] = built ? static_cast<double>(PolygonCount(built.Value())) : 0.0;
        }
        const auto start = Clock::now();
        level.system().Rebuild();
        level.system().WaitUntilReady();
        engineTime += Clock::now() - start;
    }
    const double builds = static_cast<double>(state.iterations());
    const auto ms = [&](Clock::duration time) {
        return std::chrono::duration<double, std::milli>(time).count() / builds;
    };
    for (size_t i = 0; i < scales.size(); ++i) {
        const std::string scale = std::to_string(scales[i] * scales[i]) + "x";
        state.counters["ms_" + scale] = ms(times[i]);
        state.counters["polygons_" + scale] = polygons[i];
        if (i > 0) {
            state.counters["ratio_" + scale] = ms(times[i]) / ms(times[0]);
        }
    }
    state.counters["engine_rebuild_ms"] = ms(engineTime);
    state.counters["input_triangles"] = level.input().TriangleCount();
}
BENCHMARK(BM_NavigationBuildScaling)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
