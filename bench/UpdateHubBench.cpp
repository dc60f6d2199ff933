// The game manager's per-frame pass against a plain loop of virtual calls over the same
// members, and the cost of joining and leaving the list, at 10,000 and 100,000 members.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/Interleaved.h"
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
        for (Member* member : members) {
            bare.push_back({member, [](engine::Object& target) {
                                static_cast<Member&>(target).Member::TickUpdate();
                            }});
        }
    }
    std::unique_ptr<engine::World> world;
    game::GameManager* manager = nullptr;
    std::vector<Member*> members;
    std::vector<game::IUpdateOptimizer*> plain;
    /// The same calls as bare pointers to the targets and their functions.
    std::vector<std::pair<engine::Object*, game::CallbackList::Thunk>> bare;
};

// One indirect call a member, with nothing checked: what the hub's pass costs at the least. (The
// virtual loop above is not that: the compiler sees the one class that implements TickUpdate
// and guesses the call, inlining it behind a compare.)
void BareIndirectCalls(
    const std::vector<std::pair<engine::Object*, game::CallbackList::Thunk>>& calls) {
    for (const auto& [target, call] : calls) {
        call(*target);
    }
}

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

// The hub's pass against `other` over the same members, timed in one run and taking turns at
// going first, so that neither always finds the members warm in the cache from the other:
// "ratio" is the hub's time over the other's.
template <class Other>
void HubAgainst(benchmark::State& state, HubFixture& fixture, const std::string& otherName,
                Other&& other) {
    const Member* watched = fixture.members.back();
    bench_support::InterleavePair(
        state, static_cast<double>(state.range(0)), 1e9, "ns_per_member", "hub",
        [&fixture, watched] {
            fixture.manager->m_TickUpdate.Run();
            benchmark::ClobberMemory();
            return watched->ticks;
        },
        otherName,
        [&other, watched] {
            other();
            benchmark::ClobberMemory();
            return watched->ticks;
        });
}

// Against the loop of virtual calls.
void BM_HubDispatchRatio(benchmark::State& state) {
    HubFixture fixture(static_cast<int>(state.range(0)));
    HubAgainst(state, fixture, "plain", [&fixture] { PlainLoop(fixture.plain); });
}

// Against bare indirect calls through the same functions.
void BM_HubOverBareIndirectCalls(benchmark::State& state) {
    HubFixture fixture(static_cast<int>(state.range(0)));
    HubAgainst(state, fixture, "bare", [&fixture] { BareIndirectCalls(fixture.bare); });
}

// Against the virtual loop after one member of each hundred has died: the pass resolves every
// id again.
void BM_HubDispatchRatioWithDeadMembers(benchmark::State& state) {
    HubFixture fixture(static_cast<int>(state.range(0)));
    std::vector<game::IUpdateOptimizer*> living;
    for (size_t i = 0; i < fixture.members.size(); ++i) {
        if (i % 100 == 0) {
            fixture.world->Destroy(fixture.members[i]->gameObject());
        } else {
            living.push_back(fixture.members[i]);
        }
    }
    fixture.world->Tick(1.0f / 60.0f);
    HubAgainst(state, fixture, "plain", [&living] { PlainLoop(living); });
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
BENCHMARK(BM_HubOverBareIndirectCalls)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_HubDispatchRatioWithDeadMembers)->Arg(10'000);
BENCHMARK(BM_AddRemoveNewest)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_AddRemoveOldest)->Arg(10'000)->Arg(100'000);

}  // namespace
