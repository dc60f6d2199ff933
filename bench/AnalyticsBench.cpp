// The main thread's cost of sending 1,000 analytics hits through the web worker to a loopback
// server, against building the same 1,000 hit addresses without sending them, both timed
// alternately in one run. The worker's own time is not counted: it is drained between passes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "game/ads/GoogleAnalytics.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

// Each pass first builds the hit addresses as plain strings, then logs the same screens through
// the analytics component, and adds the two durations to separate totals. The fixture supplies the
// server, the world and the component that both halves share. Once the loop ends, the totals
// become averages per pass and a ratio, reported beside the client's own counts.
constexpr int kHits = 1'000;

struct AnalyticsFixture {
    // The settings file must be complete before the world is made with that content folder; the
    // temporary stream closes at the end of its statement. The queue limit of 2000 leaves room for
    // a whole pass of 1000 hits.
    AnalyticsFixture() {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / "koravelle-bench-analytics";
        std::filesystem::create_directories(folder / "content");
        std::ofstream(folder / "content" / "analytics.json")
            << R"({"endpoint": ")" << server.Address()
            << R"(", "propertyID": "UA-1234-5", "queueLimit": 2000})";
        engine::WorldOptions options;
        options.contentFolder = folder / "content";
        options.dataFolder = folder / "data";
        world = std::make_unique<engine::World>(options);
        analytics = &world->CreateObject("Analytics").AddComponent<game::GoogleAnalytics>();
        world->Tick(1.0f / 60.0f);
    }
    // Declared before the world, so it is already there when the constructor asks for its address
    // and is destroyed only after the world.
    testing_support::LoopbackHttpServer server;
    std::unique_ptr<engine::World> world;
    game::GoogleAnalytics* analytics = nullptr;
};

void BM_AnalyticsSendRatio(benchmark::State& state) {
    AnalyticsFixture fixture;
    const std::string endpoint = fixture.server.Address() + "/collect?";
    using Clock = std::chrono::steady_clock;
    Clock::duration sending{}, building{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::size_t length = 0;
        for (int i = 0; i < kHits; ++i) {
            const std::string url =
                endpoint + fixture.analytics->ScreenViewHit("Level" + std::to_string(i % 10) +
                                                            " Activity Start");
            length += url.size();
        }
        // Using the summed length keeps the compiler from dropping the building loop.
        benchmark::DoNotOptimize(length);
        const auto t1 = Clock::now();
        for (int i = 0; i < kHits; ++i) {
            fixture.analytics->LogScreen("Level" + std::to_string(i % 10) + " Activity Start");
        }
        const auto t2 = Clock::now();
        building += t1 - t0;
        sending += t2 - t1;
        // The flush comes after t2, so waiting here adds to neither total. A failed flush ends the
        // run before any counter is set.
        if (!fixture.analytics->Client()->Flush(std::chrono::seconds(60))) {
            state.SkipWithError("the loopback server did not take the hits");
            return;
        }
    }
    const auto passes = static_cast<double>(state.iterations());
    // For example, 40 ms of sending over 20 passes gives 2000 microseconds per 1000 hits.
    const double sendUs = std::chrono::duration<double, std::micro>(sending).count() / passes;
    const double buildUs = std::chrono::duration<double, std::micro>(building).count() / passes;
    state.counters["send_1000_us"] = sendUs;
    state.counters["build_1000_us"] = buildUs;
    state.counters["ratio"] = sendUs / buildUs;
    const engine::HttpStats stats = fixture.analytics->Client()->Stats();
    state.counters["answered"] = static_cast<double>(stats.answered);
    state.counters["dropped"] = static_cast<double>(stats.dropped);
}

BENCHMARK(BM_AnalyticsSendRatio)->Iterations(20);

}  // namespace
