// Programming errors stop the program at once, with a message that says what the caller did
// wrong. These run only where the checks are compiled in (builds without NDEBUG).

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/core/Assert.h"
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace {

#if KORAVELLE_ASSERTS_ON

// Holds no world of its own, so the worlds made inside a death statement are the only ones in that
// process.
class AssertDeathTest : public ::testing::Test {
protected:
    // The threadsafe style runs the test binary anew for the dying statement instead of going on
    // from a bare fork, which matters as some statements start threads.
    AssertDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    engine::WorldOptions Options() const {
        engine::WorldOptions options;
        options.dataFolder = data.path();
        return options;
    }

    testing_support::TempFolder data;
};

class RegisteredTwice final : public engine::Behaviour {};

// A function of its own, since the commas between the template arguments would split the arguments
// of the EXPECT_DEATH macro.
void RegisterTwice() {
    engine::RegisterType<RegisteredTwice, engine::Behaviour>("Registered Twice");
    engine::RegisterType<RegisteredTwice, engine::Behaviour>("Registered Twice");
}

// The hook runs within the outer Tick and calls Tick again. The pattern is a regular expression,
// hence the escaped brackets.
TEST_F(AssertDeathTest, AFrameRunFromInsideAFrameIsStopped) {
    EXPECT_DEATH(
        {
            engine::World world(Options());
            world.AddPhaseHook(engine::FramePhase::FrameStart, engine::SystemOrder::DebugDraw,
                               [&world] { world.Tick(1.0f / 60.0f); });
            world.Tick(1.0f / 60.0f);
        },
        "Tick\\(\\) called from inside a frame");
}

TEST_F(AssertDeathTest, WorldsEndedOutOfOrderAreStopped) {
    // Made A, B, C; ending B first would leave C handing back to B's freed memory.
    EXPECT_DEATH(
        {
            auto a = std::make_unique<engine::World>(Options());
            auto b = std::make_unique<engine::World>(Options());
            auto c = std::make_unique<engine::World>(Options());
            b.reset();
        },
        "reverse order of their making");
}

TEST_F(AssertDeathTest, ATypeRegisteredTwiceIsStopped) {
    // The statement runs in the child process, so the type is not left registered in this one.
    EXPECT_DEATH(RegisterTwice(), "registered twice");
}

TEST_F(AssertDeathTest, ObjectsMadeOrDestroyedOffTheMainThreadAreStopped) {
    EXPECT_DEATH(std::thread([] { engine::Asset made; }).join(), "object made off the main thread");
    // The asset is made on the main thread here, so only the check on destruction can stop the
    // program.
    EXPECT_DEATH(
        {
            auto asset = std::make_unique<engine::Asset>();
            std::thread([&asset] { asset.reset(); }).join();
        },
        "object destroyed off the main thread");
}

TEST(Assert, WorldsEndedNewestFirstAndFramesInTurnPass) {
    // Declared before the worlds, so the folder is removed only after both have closed.
    testing_support::TempFolder data;
    engine::WorldOptions options;
    options.dataFolder = data.path();
    {
        engine::World a(options);
        {
            engine::World b(options);
            b.Tick(1.0f / 60.0f);
            b.Tick(1.0f / 60.0f);
            EXPECT_EQ(&engine::World::Current(), &b);
        }
        // Ending b hands the current world back to a, the one made before it.
        EXPECT_EQ(&engine::World::Current(), &a);
    }
    EXPECT_EQ(engine::World::CurrentOrNull(), nullptr);
}

#endif

}  // namespace
