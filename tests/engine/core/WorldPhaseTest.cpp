/*
 * Checks the order in which a world calls the hooks its systems register for the phases of a
 * frame. Small template systems register hooks from their constructors, and each hook appends a
 * text to a shared journal, so one comparison of lists covers order, repeats and omissions. One
 * test creates systems in reverse slot order; the other adds hooks while their own phase is being
 * run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::FramePhase;
using engine::SystemOrder;
using testing_support::WorldTest;

// Hooks write here because the world constructs the systems and passes them nothing but itself.
// The WorldPhases fixture points it at its own list and resets it on destruction, so hooks may run
// only while a fixture is alive.
std::vector<std::string>* journal = nullptr;

// A system in slot O that notes "<tag>" in every phase it hooks into.
template <SystemOrder O>
class SlotSystem final : public engine::WorldSystem {
public:
    // Each slot gives a separate type, which lets one world hold a SlotSystem for every slot under
    // test.
    explicit SlotSystem(engine::World& world) {
        for (FramePhase phase : {FramePhase::FrameStart, FramePhase::FixedStep,
                                 FramePhase::AfterLateUpdate, FramePhase::FrameEnd}) {
            // The phase is captured by value because the loop variable is gone by the time the
            // hook runs.
            world.AddPhaseHook(phase, O, [phase] {
                journal->push_back(std::to_string(static_cast<int>(phase)) + ":" +
                                   std::to_string(static_cast<int>(O)));
            });
        }
    }
};

// Made from a hook of the phase it hooks into, and adds enough hooks to move the list.
template <SystemOrder O>
class MadeDuringThePhase final : public engine::WorldSystem {
public:
    explicit MadeDuringThePhase(engine::World& world) {
        for (int i = 0; i < 16; ++i) {
            world.AddPhaseHook(FramePhase::FrameStart, O, [] { journal->push_back("made"); });
        }
    }
};

template <SystemOrder Made>
class Maker final : public engine::WorldSystem {
public:
    explicit Maker(engine::World& world) {
        // This hook asks for the system in every frame. The second frame still expects 16 "made"
        // entries, not 32, so asking again must not create another one.
        world.AddPhaseHook(FramePhase::FrameStart, SystemOrder::DebugDraw, [&world] {
            journal->push_back("maker");
            world.System<MadeDuringThePhase<Made>>();
        });
    }
};

class WorldPhases : public WorldTest {
protected:
    WorldPhases() { journal = &calls; }
    ~WorldPhases() override { journal = nullptr; }
    std::vector<std::string> calls;
};

TEST_F(WorldPhases, SystemsRunInTheirNamedOrderWhateverOrderTheyWereMadeIn) {
    // Made last slot first: creation order would run them exactly backwards.
    world().System<SlotSystem<SystemOrder::AudioListener>>();
    world().System<SlotSystem<SystemOrder::CameraBrain>>();
    world().System<SlotSystem<SystemOrder::IK>>();
    world().System<SlotSystem<SystemOrder::Physics>>();
    world().System<SlotSystem<SystemOrder::Navigation>>();
    world().System<SlotSystem<SystemOrder::Input>>();
    // A tick of 0.02 s holds one fixed step, so the FixedStep hooks run once, like those of the
    // other phases. Four phases with six slots give 24 entries.
    world().Tick(0.02f);
    std::vector<std::string> expected;
    for (FramePhase phase : {FramePhase::FrameStart, FramePhase::FixedStep,
                             FramePhase::AfterLateUpdate, FramePhase::FrameEnd}) {
        for (SystemOrder slot :
             {SystemOrder::Input, SystemOrder::Navigation, SystemOrder::Physics, SystemOrder::IK,
              SystemOrder::CameraBrain, SystemOrder::AudioListener}) {
            expected.push_back(std::to_string(static_cast<int>(phase)) + ":" +
                               std::to_string(static_cast<int>(slot)));
        }
    }
    EXPECT_EQ(calls, expected);
}

TEST_F(WorldPhases, HookAddedDuringItsPhaseRunsInThatPassOnlyWhenItsSlotComesLater) {
    const std::vector<std::string> made(16, "made");
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::string> makerThenMade = join({"maker"}, made);
    struct Case {
        const char* what;
        // The makers differ in type, but lambdas without captures convert to one plain function
        // pointer, so they fit in one table.
        void (*make)(engine::World&);
        std::vector<std::string> firstFrame;
        std::vector<std::string> secondFrame;
    };
    // The maker sits in the DebugDraw slot. Hooks added to that slot or a later one are still
    // ahead in the pass and run after it; those for Input have been passed, so they first run in
    // the second frame, before the maker.
    const std::vector<Case> cases = {
        {"later slot", [](engine::World& w) { w.System<Maker<SystemOrder::Inspector>>(); },
         makerThenMade, makerThenMade},
        {"same slot", [](engine::World& w) { w.System<Maker<SystemOrder::DebugDraw>>(); },
         makerThenMade, makerThenMade},
        {"earlier slot",
         [](engine::World& w) { w.System<Maker<SystemOrder::Input>>(); },
         {"maker"},
         join(made, {"maker"})},
    };
    for (const Case& c : cases) {
        // Without a new world, systems from the previous case would go on writing to the journal.
        MakeWorld();
        calls.clear();
        c.make(world());
        Step();
        EXPECT_EQ(calls, c.firstFrame) << c.what;
        calls.clear();
        Step();
        EXPECT_EQ(calls, c.secondFrame) << c.what;
    }
}

}  // namespace
