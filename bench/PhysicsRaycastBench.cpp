// The engine's ray cast against the same cast made directly on the physics library's world,
// in the same run: 100 rays into a field of 200 static boxes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <vector>

#include "bench/Interleaved.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/Simulation.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace {

// The engine casts rays with the library's GJK ray test (it finds floors from just above them);
// the direct baseline casts the same way.
constexpr unsigned kEngineRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

using engine::Vec3;
using engine::physics_detail::ToBt;

constexpr int kBoxes = 200;
constexpr int kRays = 100;
constexpr float kRayLength = 60.0f;

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

// A world with boxes of mixed sizes and turns scattered over 50 x 20 x 50 units, and rays
// from random points in random directions, 60 units long; about a quarter of them hit a box.
class BoxField {
public:
    BoxField() : world_(Options()) {
        std::mt19937 random(1234);
        std::uniform_real_distribution<float> across(-25.0f, 25.0f);
        std::uniform_real_distribution<float> up(0.0f, 20.0f);
        std::uniform_real_distribution<float> size(0.5f, 3.0f);
        std::uniform_real_distribution<float> angle(0.0f, 360.0f);
        std::normal_distribution<float> axis(0.0f, 1.0f);
        for (int i = 0; i < kBoxes; ++i) {
            engine::GameObject& box = world_.CreateObject("Box");
            box.transform().SetPosition(Vec3(across(random), up(random), across(random)));
            box.transform().SetEulerAngles(Vec3(angle(random), angle(random), angle(random)));
            box.AddComponent<engine::BoxCollider>().size =
                Vec3(size(random), size(random), size(random));
        }
        for (int i = 0; i < kRays; ++i) {
            rays_.push_back({Vec3(across(random), up(random), across(random)),
                             engine::Normalize(Vec3(axis(random), axis(random), axis(random)))});
        }
        world_.Tick(0.02f);  // one fixed step: every box is in the library's world
    }

    const std::vector<Ray>& rays() const { return rays_; }
    btCollisionWorld& native() { return world_.System<engine::PhysicsWorld>().Simulation().world; }

    /// Casts every ray through the engine; returns the number of hits.
    int CastEngine() const {
        int hits = 0;
        engine::RaycastHit hit;
        for (const Ray& ray : rays_) {
            if (engine::Physics::Raycast(ray.origin, ray.direction, hit, kRayLength)) {
                ++hits;
                benchmark::DoNotOptimize(hit);
            }
        }
        return hits;
    }

    /// Casts every ray straight into the library's world; returns the number of hits.
    int CastDirect() {
        int hits = 0;
        btCollisionWorld& world = native();
        for (const Ray& ray : rays_) {
            const btVector3 from = ToBt(ray.origin);
            const btVector3 to = ToBt(ray.origin + ray.direction * kRayLength);
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            callback.m_flags |= kEngineRayFlags;
            world.rayTest(from, to, callback);
            if (callback.hasHit()) {
                ++hits;
                benchmark::DoNotOptimize(callback.m_hitPointWorld);
                benchmark::DoNotOptimize(callback.m_hitNormalWorld);
            }
        }
        return hits;
    }

    /// True when both ways find the same hits at the same points. (The library's cast is
    /// iterative: a direction one rounding step apart can move a hit by millimetres, so the
    /// direct cast gets the direction exactly as the engine makes it.)
    bool Agree() {
        for (const Ray& ray : rays_) {
            engine::RaycastHit hit;
            const bool engineHit =
                engine::Physics::Raycast(ray.origin, ray.direction, hit, kRayLength);
            const btVector3 from = ToBt(ray.origin);
            const btVector3 to = ToBt(ray.origin + engine::Normalize(ray.direction) * kRayLength);
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            callback.m_flags |= kEngineRayFlags;
            native().rayTest(from, to, callback);
            if (engineHit != callback.hasHit() ||
                (engineHit && (ToBt(hit.point) - callback.m_hitPointWorld).length() > 1e-5f)) {
                return false;
            }
        }
        return true;
    }

private:
    static engine::WorldOptions Options() {
        engine::WorldOptions options;
        // Settings are only read, and the folder does not exist: nothing is written anywhere.
        options.dataFolder = std::filesystem::temp_directory_path() / "koravelle-bench-none";
        return options;
    }

    engine::World world_;
    std::vector<Ray> rays_;
};

void BM_RaycastEngine(benchmark::State& state) {
    BoxField field;
    for (auto _ : state) {
        benchmark::DoNotOptimize(field.CastEngine());
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RaycastEngine);

void BM_RaycastDirect(benchmark::State& state) {
    BoxField field;
    for (auto _ : state) {
        benchmark::DoNotOptimize(field.CastDirect());
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RaycastDirect);

// Both in one loop, alternating which goes first, so that both see the same machine state.
void BM_RaycastEngineVersusDirect(benchmark::State& state) {
    BoxField field;
    if (!field.Agree()) {
        state.SkipWithError("the engine and the library disagree on the hits");
        return;
    }
    bench_support::InterleaveEngineAndDirect(
        state, kRays, 1e9, "ns_per_cast", [&] { return field.CastEngine(); },
        [&] { return field.CastDirect(); });
    state.counters["hits_of_100"] = field.CastDirect();
}
BENCHMARK(BM_RaycastEngineVersusDirect)->MinTime(1.0);

}  // namespace
