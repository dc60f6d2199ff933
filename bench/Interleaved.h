#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench_support {

/// Times the engine's way and the library's own way of the same work in one benchmark loop,
/// alternating which goes first so that both see the same machine state (caches, clock speed,
/// other load). Reports "engine_<unit>" and "direct_<unit>" per unit of work (`unitsPerPass`
/// units each pass, `perSecond` of the unit in a second: 1e9 for ns, 1e6 for us) and their
/// "ratio". Each callable returns a value that keeps the work from being optimised away.
template <class Engine, class Direct>
void InterleaveEngineAndDirect(benchmark::State& state, double unitsPerPass, double perSecond,
                               const std::string& unit, Engine&& engine, Direct&& direct) {
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{};
    Clock::duration directTime{};
    bool engineFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const bool engineNow = (pass == 0) == engineFirst;
            const auto start = Clock::now();
            if (engineNow) {
                benchmark::DoNotOptimize(engine());
                engineTime += Clock::now() - start;
            } else {
                benchmark::DoNotOptimize(direct());
                directTime += Clock::now() - start;
            }
        }
        engineFirst = !engineFirst;
    }
    const double units = static_cast<double>(state.iterations()) * unitsPerPass;
    const auto perUnit = [&](Clock::duration time) {
        return std::chrono::duration<double>(time).count() * perSecond / units;
    };
    state.counters["engine_" + unit] = perUnit(engineTime);
    state.counters["direct_" + unit] = perUnit(directTime);
    state.counters["ratio"] = perUnit(engineTime) / perUnit(directTime);
}

}  // namespace bench_support
