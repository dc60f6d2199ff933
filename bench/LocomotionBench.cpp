// One frame of physics and locomotion: the shipped test environment with the player and 100
// more humanoids walking in circles on the same locomotion component.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "bench/BenchHumanoid.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/character/CharacterController.h"

namespace {

// Hands its character a steady move that turns slowly, as a wandering crowd would.
class Walker final : public engine::Behaviour {
public:
    void Update() override {
        phase_ += 0.01f;
        character->Move({std::sin(phase_) * 0.5f, 0.0f, std::cos(phase_) * 0.5f}, false);
    }
    game::CharacterController* character = nullptr;
    float phase_ = 0.0f;
};

void MakeHumanoid(engine::Scene& scene, engine::Vec3 position) {
    game::CharacterController& character =
        bench_support::MakeWalkingHumanoid(scene, "Humanoid", position, 0.9f, 1.8f);
    character.gameObject().AddComponent<Walker>().character = &character;
}

void BM_PhysicsAndLocomotionFrame(benchmark::State& state) {
    engine::WorldOptions options;
    options.dataFolder = std::filesystem::temp_directory_path() / "koravelle-bench";
    engine::World world(options);
    world.Scenes().LoadScene("Test Environment");
    world.Tick(1.0f / 60.0f);
    engine::Scene& crowd = world.CreateScene("Crowd");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // A grid two metres apart round the origin.
        const float x = static_cast<float>(i % 11 - 5) * 2.0f;
        const float z = static_cast<float>(i / 11 - 5) * 2.0f;
        MakeHumanoid(crowd, {x, 0.0f, z});
    }
    for (int i = 0; i < 60; ++i) {
        world.Tick(1.0f / 60.0f);  // settle on the ground first
    }
    for (auto _ : state) {
        world.Tick(1.0f / 60.0f);
    }
}

BENCHMARK(BM_PhysicsAndLocomotionFrame)->Arg(101)->Unit(benchmark::kMicrosecond);

}  // namespace
