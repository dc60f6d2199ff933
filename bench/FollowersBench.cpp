// One frame of the gameplay scene on the test environment with the player and 50 humanoid
// followers (AIController on the navigation crowd), beside the same scene without them, measured
// in the same run; the counters give microseconds per frame of both and their ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/animation/Animator.h"
#include "engine/animation/ProceduralHumanoid.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/SceneManager.h"
#include "game/character/AIController.h"
#include "game/character/CharacterController.h"
#include "game/core/PlayerPrefsManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMeasuredFrames = 300;

void AddFollower(engine::Scene& scene, engine::Vec3 position) {
    engine::GameObject& root = scene.CreateObject("Follower");
    root.transform().SetPosition(position);
    root.SetLayer(8);
    root.AddComponent<engine::Animator>().controller = "Humanoid";
    root.AddComponent<engine::Rigidbody>().mass = 60.0f;
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.center = {0.0f, 1.0f, 0.0f};
    capsule.radius = 0.3f;
    capsule.height = 1.6f;
    engine::GameObject& model = scene.CreateObject("Model");
    model.transform().SetParent(&root.transform(), false);
    model.AddComponent<engine::ProceduralHumanoid>();
    engine::GameObject& agent = scene.CreateObject("Agent");
    agent.transform().SetParent(&root.transform(), false);
    agent.AddComponent<engine::NavMeshAgent>().radius = 0.3f;
    auto& character = root.AddComponent<game::CharacterController>();
    character.m_Grounder =
        scene.world().System<engine::AssetCatalogue>().Load<game::Grounder>("Player Grounder");
    character.GroundMask = ~engine::LayerMask::Layer(8);
    character.ForwardMask = ~engine::LayerMask::Layer(8);
    character.ForwarCastHeight = 0.5f;
    character.ForwarCastDistance = 0.6f;
    root.AddComponent<game::AIController>();
}

/// Microseconds per frame of the gameplay scene with `followers` more humanoids following the
/// player, once they are on their way.
double MicrosecondsPerFrame(int followers) {
    engine::WorldOptions options;
    options.dataFolder = std::filesystem::temp_directory_path() / "koravelle-bench";
    engine::World world(options);
    game::PlayerPrefsManager::SetCurrentLevel(12);  // no mission takes control away
    world.scenes().LoadScene("Game Play");
    world.Tick(kFrame);
    world.scenes().FinishPendingReads();
    world.Tick(kFrame);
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
    double baseline = 0.0;
    double withFollowers = 0.0;
    for (auto _ : state) {
        baseline = MicrosecondsPerFrame(0);
        withFollowers = MicrosecondsPerFrame(50);
    }
    state.counters["scene_us"] = baseline;
    state.counters["with_50_followers_us"] = withFollowers;
    state.counters["ratio"] = withFollowers / baseline;
}

BENCHMARK(BM_FollowersFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
