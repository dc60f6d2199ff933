#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::WorldTest;

std::vector<std::string>* journal = nullptr;

// Made from a hook of the phase it hooks into, and adds enough hooks to move the list.
class LateSystem final : public engine::WorldSystem {
public:
    explicit LateSystem(engine::World& world) {
        for (int i = 0; i < 16; ++i) {
            world.AddPhaseHook(engine::FramePhase::FrameStart, [] { journal->push_back("late"); });
        }
    }
};

class FirstSystem final : public engine::WorldSystem {
public:
    explicit FirstSystem(engine::World& world) {
        world.AddPhaseHook(engine::FramePhase::FrameStart, [&world] {
            journal->push_back("first");
            world.System<LateSystem>();
        });
    }
};

class WorldPhases : public WorldTest {
protected:
    WorldPhases() { journal = &calls; }
    ~WorldPhases() override { journal = nullptr; }
    std::vector<std::string> calls;
};

TEST_F(WorldPhases, HookMayMakeASystemThatHooksIntoTheSamePhase) {
    world().System<FirstSystem>();
    Step();
    ASSERT_EQ(calls.size(), 17u) << "hooks added during the pass run in it";
    EXPECT_EQ(calls.front(), "first");
    calls.clear();
    Step();
    EXPECT_EQ(calls.size(), 17u);
}

}  // namespace
