// The game manager's per-frame pass against a plain loop of virtual calls over the same
// members, and the cost of joining and leaving the list, at 10,000 and 100,000 members.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/HubMember.h"

namespace {

// A per-frame member with a trivial body, so that the figures show the dispatch.
class Member final : public game::TickingBehaviour<Member> {
public:
    void TickUpdate() override { ++ticks; }
    std::uint64_t ticks = 0;
};

struct HubFixture {
    explicit HubFixture(int count) {
        engine::WorldOptions options;
        options.dataFolder = std::filesystem::temp_directory_path() / "koravelle-bench";
        world = std::make_unique<engine::World>(options);
        engine::Scene& scene = world->CreateScene("Bench");
        manager = &scene.CreateObject("GameManager").AddComponent<game::GameManager>();
        members.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            // Adding the component enables it, which puts it in the per-frame list.
            members.push_back(&scene.CreateObject("Member").AddComponent<Member>());
        }
        plain.assign(members.begin(), members.end());
    }
    std::unique_ptr<engine::World> world;
    game::GameManager* manager = nullptr;
    std::vector<Member*> members;
    std::vector<game::IUpdateOptimizer*> plain;
};

void PlainLoop(const std::vector<game::IUpdateOptimizer*>& members) {
    for (game::IUpdateOptimizer* member : members) {
        member->TickUpdate();
    }
}

void BM_HubPass(benchmark::State& state) {
    HubFixture fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        fixture.manager->m_TickUpdate.Run();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    HubFixture fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PlainLoop(fixture.plain);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Both loops timed alternately in one run, so that the ratio compares like with like.
void BM_HubDispatchRatio(benchmark::State& state) {
    HubFixture fixture(static_cast<int>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    Clock::duration hub{}, plain{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        fixture.manager->m_TickUpdate.Run();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        PlainLoop(fixture.plain);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        hub += t1 - t0;
        plain += t2 - t1;
    }
    const double members = static_cast<double>(state.iterations()) * state.range(0);
    state.counters["hub_ns_per_member"] =
        std::chrono::duration<double, std::nano>(hub).count() / members;
    state.counters["plain_ns_per_member"] =
        std::chrono::duration<double, std::nano>(plain).count() / members;
    state.counters["ratio"] =
        std::chrono::duration<double>(hub).count() / std::chrono::duration<double>(plain).count();
}

// Joining and leaving at the end of the list: the usual case of a member enabled and disabled.
void BM_AddRemoveNewest(benchmark::State& state) {
    HubFixture fixture(static_cast<int>(state.range(0)));
    Member* newest = fixture.members.back();
    for (auto _ : state) {
        newest->SetEnabled(false);
        newest->SetEnabled(true);
    }
}

// The worst case: the member that leaves is the oldest, so the rest of the list shifts.
void BM_AddRemoveOldest(benchmark::State& state) {
    HubFixture fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Member* oldest = fixture.members.front();
        oldest->SetEnabled(false);
        oldest->SetEnabled(true);
        std::rotate(fixture.members.begin(), fixture.members.begin() + 1, fixture.members.end());
    }
}

BENCHMARK(BM_HubPass)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_PlainVirtualLoop)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_HubDispatchRatio)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_AddRemoveNewest)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_AddRemoveOldest)->Arg(10'000)->Arg(100'000);

}  // namespace
