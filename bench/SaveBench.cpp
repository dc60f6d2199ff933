// Writing and reading the default save record through our serializer, against the same round
// trip through the .NET runtime's binary formatter (Mono's, in its own process, timed there over
// many round trips after a warm-up) measured in the same run. "ratio" is ours over theirs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "game/save/SaveLoadData.h"

namespace {

/// Microseconds of one round trip through the runtime's formatter, or a negative number when
/// the tool cannot be run.
double DotNetRoundTripMicroseconds(int count) {
    const std::string program = KORAVELLE_INTEROP_PROGRAM;
    if (program.empty()) {
        return -1;
    }
    // Both paths come from the build, not from outside input.
    const std::string command =
        std::string("'") + KORAVELLE_MONO + "' '" + program + "' bench " + std::to_string(count);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    double microseconds = -1;
    if (pipe == nullptr || std::fscanf(pipe.get(), "%lf", &microseconds) != 1) {
        return -1;
    }
    return microseconds;
}

void SaveRoundTrip(benchmark::State& state) {
    const game::GameData record;
    int episodes = 0;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (auto _ : state) {
        const std::string bytes = game::SaveLoadData::Serialize(record);
        const auto read = game::SaveLoadData::Deserialize(bytes, "bench");
        episodes += static_cast<int>(std::get<game::GameData>(read).m_EpisodeData.size());
        benchmark::DoNotOptimize(episodes);
    }
    const double ours = std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                        static_cast<double>(state.iterations());
    state.counters["engine_us"] = ours;
    // The reference runs as many round trips as ours did, at least a thousand, so that its
    // just-in-time compilation is a small part of it.
    const double theirs =
        DotNetRoundTripMicroseconds(std::max(1000, static_cast<int>(state.iterations())));
    if (theirs <= 0) {
        state.SkipWithError("mono is not installed: no reference round trip to compare with");
        return;
    }
    state.counters["direct_us"] = theirs;
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(SaveRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
