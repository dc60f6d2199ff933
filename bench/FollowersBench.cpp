// Frames of the gameplay scene on its environment with the player and 1, 10, 50, 100 and 200
// humanoid followers (AIController on the navigation crowd), beside the same scene without them,
// all measured in the same run; the counters give microseconds per frame at each count and what
// each follower adds to the frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/BenchHumanoid.h"
#include "bench/GamePlayScenes.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/character/AIController.h"
#include "game/character/CharacterController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMeasuredFrames = 300;

void AddFollower(engine::Scene& scene, engine::Vec3 position) {
    game::CharacterController& character =
        bench_support::MakeWalkingHumanoid(scene, "Follower", position, 1.0f, 1.6f);
    engine::GameObject& agent = scene.CreateObject("Agent");
    agent.transform().SetParent(&character.transform(), false);
    agent.AddComponent<engine::NavMeshAgent>().radius = 0.3f;
    character.gameObject().AddComponent<game::AIController>();
}

/// Microseconds per frame of the gameplay scene with `followers` more humanoids following the
/// player, once they are on their way.
double MicrosecondsPerFrame(int followers) {
    engine::WorldOptions options;
    options.dataFolder = std::filesystem::temp_directory_path() / "koravelle-bench";
    engine::World world(options);
    bench_support::LoadGamePlayWithEnvironment(world);
    engine::NavMesh::WaitUntilReady();
    engine::Scene& crowd = world.CreateScene("Followers");
    for (int i = 0; i < followers; ++i) {
        // Rows of ten, two metres apart, behind the player.
        const float x = static_cast<float>(i % 10 - 5) * 2.0f;
        const float z = -6.0f - static_cast<float>(i / 10) * 2.0f;
        AddFollower(crowd, {x, 0.0f, z});
    }
    for (int i = 0; i < 60; ++i) {
        world.Tick(kFrame);
        engine::NavMesh::WaitUntilReady();
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kMeasuredFrames; ++i) {
        world.Tick(kFrame);
    }
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / kMeasuredFrames;
}

void BM_FollowersFrame(benchmark::State& state) {
    const int counts[] = {1, 10, 50, 100, 200};
    double baseline = 0.0;
    double frames[std::size(counts)] = {};
    for (auto _ : state) {
        baseline = MicrosecondsPerFrame(0);
        for (size_t i = 0; i < std::size(counts); ++i) {
            frames[i] = MicrosecondsPerFrame(counts[i]);
        }
    }
    state.counters["scene_us"] = baseline;
    for (size_t i = 0; i < std::size(counts); ++i) {
        const std::string n = std::to_string(counts[i]);
        state.counters["with_" + n + "_us"] = frames[i];
        state.counters["per_follower_us_" + n] = (frames[i] - baseline) / counts[i];
    }
}

BENCHMARK(BM_FollowersFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
