#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>

namespace bench_support {

/// Times two ways of the same work in one benchmark loop, alternating which goes first so that
/// both see the same machine state (caches, clock speed, other load). Reports
/// "<firstName>_<unit>" and "<secondName>_<unit>" per unit of work (`unitsPerPass` units each
/// pass, `perSecond` of the unit in a second: 1e9 for ns, 1e6 for us) and their "ratio", first
/// over second. Each callable returns a value that keeps the work from being optimised away.
template <class First, class Second>
void InterleavePair(benchmark::State& state, double unitsPerPass, double perSecond,
                    const std::string& unit, const std::string& firstName, First&& first,
                    const std::string& secondName, Second&& second) {
    using Clock = std::chrono::steady_clock;
    Clock::duration firstTime{};
    Clock::duration secondTime{};
    bool firstFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const bool firstNow = (pass == 0) == firstFirst;
            const auto start = Clock::now();
            if (firstNow) {
                benchmark::DoNotOptimize(first());
                firstTime += Clock::now() - start;
            } else {
                benchmark::DoNotOptimize(second());
                secondTime += Clock::now() - start;
            }
        }
        firstFirst = !firstFirst;
    }
    const double units = static_cast<double>(state.iterations()) * unitsPerPass;
    const auto perUnit = [&](Clock::duration time) {
        return std::chrono::duration<double>(time).count() * perSecond / units;
    };
    state.counters[firstName + "_" + unit] = perUnit(firstTime);
    state.counters[secondName + "_" + unit] = perUnit(secondTime);
    state.counters["ratio"] = perUnit(firstTime) / perUnit(secondTime);
}

/// The engine's way against the library's own way of the same work: InterleavePair reporting
/// "engine_<unit>" and "direct_<unit>".
template <class Engine, class Direct>
void InterleaveEngineAndDirect(benchmark::State& state, double unitsPerPass, double perSecond,
                               const std::string& unit, Engine&& engine, Direct&& direct) {
    InterleavePair(state, unitsPerPass, perSecond, unit, "engine", std::forward<Engine>(engine),
                   "direct", std::forward<Direct>(direct));
}

}  // namespace bench_support
