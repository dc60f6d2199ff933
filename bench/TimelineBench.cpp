// Evaluating a cutscene of 20 animation tracks of 1,000 keys each at one time, beside an empty
// frame of the same world measured in the same run; the counters give microseconds of both and
// their ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/cutscene/Director.h"

namespace {

// Key k of a track sits at k * 0.1 s, so 1,000 keys put the last one at 99.9 s.
constexpr int kTracks = 20;
constexpr int kKeys = 1000;
constexpr int kRounds = 2000;
constexpr float kFrame = 1.0f / 60.0f;

// Builds the asset in memory. Keys are appended in rising time order, and the track names follow
// the pattern that the benchmark repeats for its bindings.
std::shared_ptr<const engine::TimelineAsset> BigTimeline() {
    auto asset = std::make_shared<engine::TimelineAsset>();
    asset->name = "Bench";
    for (int t = 0; t < kTracks; ++t) {
        engine::TimelineTrack track;
        track.name = "Track " + std::to_string(t);
        track.kind = engine::TrackKind::Animation;
        for (int k = 0; k < kKeys; ++k) {
            const float time = static_cast<float>(k) * 0.1f;
            track.keys.push_back({time, engine::Vec3(static_cast<float>(t), 0.0f, time),
                                  engine::Euler({0.0f, time * 10.0f, 0.0f})});
        }
        // End is read before the track is moved into the asset, because the moved-from track can
        // no longer be relied on to hold its keys.
        asset->duration = std::max(asset->duration, track.End());
        asset->tracks.push_back(std::move(track));
    }
    return asset;
}

void BM_TimelineEvaluate(benchmark::State& state) {
    engine::WorldOptions options;
    options.dataFolder = std::filesystem::temp_directory_path() / "koravelle-bench";
    engine::World world(options);
    engine::Scene& scene = world.CreateScene("Bench");
    auto& director = scene.CreateObject("Cutscene").AddComponent<engine::Director>();
    director.SetTimelineAsset(BigTimeline());
    // The object names must match those in BigTimeline, since a binding is given by track name.
    for (int t = 0; t < kTracks; ++t) {
        const std::string name = "Track " + std::to_string(t);
        director.SetBinding(name, &scene.CreateObject(name));
    }
    world.Tick(kFrame);

    double frameUs = 0.0;
    double evaluateUs = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRounds; ++i) {
            world.Tick(kFrame);
        }
        frameUs =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count() /
            kRounds;
        start = std::chrono::steady_clock::now();
        // The index steps by 37 keys, giving 0.05, 3.75, 7.45 s and so on, half way between two
        // keys. Since 27 * 37 = 999, the index returns to 0 after 27 rounds and the times repeat.
        for (int i = 0; i < kRounds; ++i) {
            // Times all over the timeline, so that every evaluation searches its keys afresh.
            director.SetTime(static_cast<double>((i * 37) % (kKeys - 1)) * 0.1 + 0.05);
        }
        evaluateUs =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count() /
            kRounds;
    }
    state.counters["empty_frame_us"] = frameUs;
    state.counters["evaluate_us"] = evaluateUs;
    state.counters["ratio"] = evaluateUs / frameUs;
}

// One iteration is enough because the body averages over its own rounds; a further iteration would
// overwrite both figures, not add to them.
BENCHMARK(BM_TimelineEvaluate)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
