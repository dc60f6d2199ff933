// The frame cost of 1,000 running tweens against an empty frame of a world holding the same
// objects without tweens, both timed alternately in one run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<engine::World> MakeWorld(int objects, std::vector<engine::CanvasGroup*>& groups) {
    engine::WorldOptions options;
    options.dataFolder = std::filesystem::temp_directory_path() / "koravelle-bench";
    auto world = std::make_unique<engine::World>(options);
    engine::Scene& scene = world->CreateScene("Bench");
    for (int i = 0; i < objects; ++i) {
        groups.push_back(&scene.CreateObject("Panel").AddComponent<engine::CanvasGroup>());
    }
    return world;
}

// The tween world is made last, so that it is the current one while the tweens are made.
struct TweenFixture {
    explicit TweenFixture(int count)
        : empty(MakeWorld(count, emptyGroups)), tweened(MakeWorld(count, groups)) {
        int i = 0;
        for (engine::CanvasGroup* group : groups) {
            // Endless ping-pongs with varied lengths and eases: every frame writes every one.
            engine::TweenFade(*group, 1.0f, 0.5f + 0.01f * static_cast<float>(i % 50))
                .SetEase(static_cast<engine::Ease>(i % 19))
                .SetLoops(-1, engine::LoopType::PingPong);
            ++i;
        }
    }
    std::vector<engine::CanvasGroup*> emptyGroups;
    std::vector<engine::CanvasGroup*> groups;
    std::unique_ptr<engine::World> empty;
    std::unique_ptr<engine::World> tweened;
};

void BM_TweenFrameRatio(benchmark::State& state) {
    TweenFixture fixture(static_cast<int>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    Clock::duration withTweens{}, without{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        fixture.tweened->Tick(kFrame);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        fixture.empty->Tick(kFrame);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        withTweens += t1 - t0;
        without += t2 - t1;
    }
    const auto frames = static_cast<double>(state.iterations());
    const double tweenUs = std::chrono::duration<double, std::micro>(withTweens).count() / frames;
    const double emptyUs = std::chrono::duration<double, std::micro>(without).count() / frames;
    state.counters["tween_frame_us"] = tweenUs;
    state.counters["empty_frame_us"] = emptyUs;
    state.counters["ratio"] = tweenUs / emptyUs;
    state.counters["ns_per_tween"] = (tweenUs - emptyUs) * 1000.0 / state.range(0);
    if (fixture.tweened->System<engine::TweenSystem>().Count() != state.range(0)) {
        state.SkipWithError("tweens went missing during the run");
    }
}

BENCHMARK(BM_TweenFrameRatio)->Arg(1'000);

}  // namespace
