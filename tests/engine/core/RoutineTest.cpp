/*
 * Pins down when routines start, resume, stop and free their coroutine frames. Runner offers
 * coroutines that write to a journal given by pointer; a test starts one with StartRoutine,
 * advances frames with Step, then compares the journal, the count of running routines and the flag
 * set by a FrameGuard. The journal belongs to the fixture, so it can be read after the component
 * that wrote to it is gone. Tests that call MakeWorld for each case create a new Runner afterwards
 * and work with that one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Routine;
using testing_support::WorldTest;

// Sets its flag when destroyed: put one in a routine's frame to see that the frame is freed.
struct FrameGuard {
    // Belongs to the test and must outlive the routine, because the destructor writes through it
    // whenever the frame goes.
    bool* freed;
    ~FrameGuard() { *freed = true; }
};

// Writes what its routines do to a journal that outlives the component.
class Runner : public engine::Behaviour {
public:
    explicit Runner(std::vector<std::string>* journal) : journal_(journal) {}

    // The wait is taken by value, so it lives in the coroutine frame while the routine is
    // suspended. resumedOnFrame stays 0 until the wait is over, which lets a test tell a wait that
    // never ended.
    template <class Wait>
    Routine Await(Wait wait) {
        co_await wait;
        resumedOnFrame = engine::Time::frameCount();
        resumedInFixedStep = engine::Time::inFixedTimeStep();
    }

    // A coroutine copies its by-value parameters into its frame. A reference to the caller's
    // temporary string would dangle after the first wait.
    Routine Steps(std::string label, bool* freed) {
        // As a local of the coroutine it is destroyed both when the body ends and when a suspended
        // frame is thrown away, so the flag covers finished and stopped routines alike.
        FrameGuard guard{freed};
        Note(label + " begins");
        co_await engine::NextFrame();
        Note(label + " frame 1");
        co_await engine::NextFrame();
        Note(label + " frame 2");
        co_await engine::NextFrame();
        Note(label + " ends");
    }

    Routine Seconds(float seconds) {
        co_await engine::WaitForSeconds(seconds);
        Note("waited");
    }

    Routine DeactivateSelf(bool* freed) {
        FrameGuard guard{freed};
        co_await engine::NextFrame();
        // This stops the very routine that is running. Its frame cannot go while the body
        // executes, so the code carries on to the next co_await and is dropped there; the last
        // Note is never reached.
        gameObject().SetActive(false);
        Note("deactivated");
        co_await engine::NextFrame();
        Note("after the next wait");
    }

    Routine DestroySelf(bool* freed) {
        FrameGuard guard{freed};
        co_await engine::NextFrame();
        // As with deactivation, the body runs on to its next wait. The Note that follows still
        // reads journal_ from this component, which works because a destroyed component is freed
        // only at the end of the frame.
        gameObject().scene().World().Destroy(gameObject());
        Note("destroyed");
        co_await engine::NextFrame();
        Note("after the next wait");
    }

    // Awaits two routines in place, one after the other.
    Routine Outer(bool* innerFreed) {
        Note("outer begins");
        co_await Steps("inner", innerFreed);
        Note("outer after inner");
        co_await Seconds(1.0f);
        Note("outer ends");
    }

    Routine Throws(bool beforeFirstWait) {
        if (!beforeFirstWait) {
            co_await engine::NextFrame();
        }
        // The co_await above makes this function a coroutine even when that branch is skipped. The
        // exception is therefore caught by the routine's own machinery and does not fly out of the
        // plain call to Throws.
        throw std::runtime_error("routine failed");
    }

    std::uint64_t resumedOnFrame = 0;
    bool resumedInFixedStep = false;

private:
    void Note(const std::string& text) { journal_->push_back(text); }
    std::vector<std::string>* journal_;
};

class RoutineTest : public WorldTest {
protected:
    // The base is constructed first, so world() can be used here, and journal is declared before
    // runner, so it exists when its address is handed to the component. Keep that order.
    RoutineTest() : runner(&world().CreateObject("Runner").AddComponent<Runner>(&journal)) {}
    std::vector<std::string> journal;
    Runner* runner;
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    bool freed = false;
    const engine::RoutineId id = runner->StartRoutine(runner->Steps("r", &freed));
    EXPECT_TRUE(id);
    EXPECT_EQ(journal, std::vector<std::string>{"r begins"});
    EXPECT_EQ(runner->RunningRoutineCount(), 1);
    // Steps has three waits, and each frame ends one of them, so the third frame runs it to its
    // end.
    Step(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"r begins", "r frame 1", "r frame 2", "r ends"}));
    EXPECT_TRUE(freed);
    EXPECT_EQ(runner->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, EachWaitResumesOnItsFrame) {
    struct Case {
        const char* what;
        std::function<Routine(Runner&)> make;
        float dt;
        float timeScale;
        std::uint64_t frame;
        bool inFixedStep;
    };
    // Expected frames follow from game time: 1 / 0.25 = 4, and at half speed a frame of 0.25 s
    // counts 0.125 s, so 0.5 s again takes 4. Neither 0.1 nor 1/60 is exact in binary, so a naive
    // sum could fall just short of 1 s; the rows with 10 and 60 frames demand that no extra frame
    // is spent.
    const std::vector<Case> cases = {
        {"1 s at 0.25 s a frame", [](Runner& r) { return r.Await(engine::WaitForSeconds(1)); },
         0.25f, 1, 4, false},
        {"1 s at 0.1 s a frame", [](Runner& r) { return r.Await(engine::WaitForSeconds(1)); }, 0.1f,
         1, 10, false},
        {"1 s at 60 frames a second", [](Runner& r) { return r.Await(engine::WaitForSeconds(1)); },
         1.0f / 60, 1, 60, false},
        {"0.5 s of game time at half speed",
         [](Runner& r) { return r.Await(engine::WaitForSeconds(0.5f)); }, 0.25f, 0.5f, 4, false},
        {"0 s", [](Runner& r) { return r.Await(engine::WaitForSeconds(0)); }, 0.25f, 1, 1, false},
        {"next frame at time scale 0", [](Runner& r) { return r.Await(engine::NextFrame()); },
         0.25f, 0, 1, false},
        {"until a condition already true",
         [](Runner& r) { return r.Await(engine::WaitUntil([] { return true; })); }, 0.25f, 1, 1,
         false},
        // The first frame of 0.01 s holds no fixed step of 0.02 s; the second one does.
        {"next fixed step", [](Runner& r) { return r.Await(engine::NextFixedStep()); }, 0.01f, 1, 2,
         true},
    };
    for (const Case& c : cases) {
        MakeWorld();
        engine::Time::SetTimeScale(c.timeScale);
        auto& r = world().CreateObject("R").AddComponent<Runner>(&journal);
        r.StartRoutine(c.make(r));
        // The cap keeps a wait that never ends from hanging the test; the longest case needs 60
        // frames. On such a failure resumedOnFrame is still 0 and the comparison reports it.
        for (int frame = 1; frame <= 200 && r.RunningRoutineCount() > 0; ++frame) {
            Step(1, c.dt);
        }
        EXPECT_EQ(r.resumedOnFrame, c.frame) << c.what;
        EXPECT_EQ(r.resumedInFixedStep, c.inFixedStep) << c.what;
    }
}

TEST_F(RoutineTest, WaitInsideAFrameNeverEndsInThatFrame) {
    // Started from an Update, a wait of 0 s or of one frame ends in the next frame.
    class StartsInUpdate : public Runner {
    public:
        using Runner::Runner;
        void Update() override {
            if (!started_) {
                started_ = true;
                StartRoutine(Await(engine::WaitForSeconds(0)));
            }
        }

    private:
        bool started_ = false;
    };
    auto& r = world().CreateObject("U").AddComponent<StartsInUpdate>(&journal);
    Step();
    // The routine was started by the Update of frame 1 and is still suspended when that frame is
    // over, although 0 s have long passed.
    EXPECT_EQ(r.RunningRoutineCount(), 1);
    Step();
    EXPECT_EQ(r.resumedOnFrame, 2u);
}

TEST_F(RoutineTest, WaitForSecondsStandsStillWhileTimeIsStopped) {
    runner->StartRoutine(runner->Seconds(1));
    Step(2, 0.25f);
    engine::Time::SetTimeScale(0);
    // These frames add nothing to the 2 x 0.25 = 0.5 s already waited. The next one brings 0.75 s
    // and the one after it the full 1 s.
    Step(100, 0.25f);
    EXPECT_TRUE(journal.empty());
    engine::Time::SetTimeScale(1);
    Step(1, 0.25f);
    EXPECT_TRUE(journal.empty()) << "0.75 s of game time have passed";
    Step(1, 0.25f);
    EXPECT_EQ(journal, std::vector<std::string>{"waited"});
}

TEST_F(RoutineTest, WaitUntilChecksItsConditionEveryFrame) {
    bool ready = false;
    int checks = 0;
    runner->StartRoutine(runner->Await(engine::WaitUntil([&] {
        ++checks;
        return ready;
    })));
    Step(3);
    EXPECT_EQ(runner->RunningRoutineCount(), 1);
    // One check per frame, and none from StartRoutine itself, which would have made it four.
    EXPECT_EQ(checks, 3);
    ready = true;
    Step();
    EXPECT_EQ(runner->RunningRoutineCount(), 0);
    EXPECT_EQ(runner->resumedOnFrame, 4u);
}

TEST_F(RoutineTest, StoppedRoutinesNeverResumeAndTheirFramesAreFreed) {
    struct Case {
        const char* how;
        std::function<void(engine::RoutineId)> stop;
        bool ownerSurvives;
    };
    const std::vector<Case> cases = {
        {"deactivating the object",
         [this](engine::RoutineId) { runner->gameObject().SetActive(false); }, true},
        {"StopAllRoutines", [this](engine::RoutineId) { runner->StopAllRoutines(); }, true},
        {"StopRoutine", [this](engine::RoutineId id) { runner->StopRoutine(id); }, true},
        {"destroying the component", [this](engine::RoutineId) { world().Destroy(*runner); },
         false},
        {"destroying the object",
         [this](engine::RoutineId) { world().Destroy(runner->gameObject()); }, false},
    };
    for (const Case& c : cases) {
        MakeWorld();
        journal.clear();
        // The stop functions capture this and read runner when they are called, so the new
        // component must be stored in the member for them to act on it.
        runner = &world().CreateObject("Runner").AddComponent<Runner>(&journal);
        const engine::Ref<Runner> ref = runner;
        bool freed = false;
        const engine::RoutineId id = runner->StartRoutine(runner->Steps("r", &freed));
        // Leaves the routine suspended after "r frame 1" with two waits to go, so stopping it has
        // a live frame to free.
        Step();
        c.stop(id);
        EXPECT_TRUE(freed) << c.how;
        // In the two destroying cases runner points to a dead component and must not be used any
        // more.
        if (c.ownerSurvives) {
            EXPECT_EQ(runner->RunningRoutineCount(), 0) << c.how;
            // Matters for the case that deactivated the object: switching it on again must not
            // revive the stopped routine.
            runner->gameObject().SetActive(true);
        }
        Step(5);
        EXPECT_EQ(journal, (std::vector<std::string>{"r begins", "r frame 1"})) << c.how;
        EXPECT_EQ(static_cast<bool>(ref), c.ownerSurvives) << c.how;
    }
}

TEST_F(RoutineTest, StopRoutineStopsOnlyTheOneNamed) {
    bool firstFreed = false;
    bool secondFreed = false;
    const engine::RoutineId first = runner->StartRoutine(runner->Steps("a", &firstFreed));
    runner->StartRoutine(runner->Steps("b", &secondFreed));
    // "a" is stopped at its first wait, so its opening line is all it leaves in the journal.
    runner->StopRoutine(first);
    EXPECT_TRUE(firstFreed);
    EXPECT_FALSE(secondFreed);
    EXPECT_EQ(runner->RunningRoutineCount(), 1);
    Step(3);
    const std::vector<std::string> expected = {"a begins", "b begins", "b frame 1", "b frame 2",
                                               "b ends"};
    EXPECT_EQ(journal, expected);
}

TEST_F(RoutineTest, RoutineThatEndsItsOwnObjectRunsToItsNextWaitAndStops) {
    struct Case {
        const char* what;
        std::function<Routine(Runner&, bool*)> make;
        const char* note;
    };
    const std::vector<Case> cases = {
        {"deactivates", [](Runner& r, bool* freed) { return r.DeactivateSelf(freed); },
         "deactivated"},
        {"destroys", [](Runner& r, bool* freed) { return r.DestroySelf(freed); }, "destroyed"},
    };
    for (const Case& c : cases) {
        MakeWorld();
        journal.clear();
        runner = &world().CreateObject("Runner").AddComponent<Runner>(&journal);
        engine::GameObject& object = runner->gameObject();
        // Tells afterwards whether object may still be touched: in the destroying case the plain
        // reference is dead once the frame has ended.
        const engine::Ref<engine::GameObject> objectRef = &object;
        bool freed = false;
        runner->StartRoutine(c.make(*runner, &freed));
        Step();
        EXPECT_TRUE(freed) << c.what;
        EXPECT_EQ(journal, std::vector<std::string>{c.note}) << c.what;
        if (objectRef) {
            object.SetActive(true);
        }
        Step(3);
        EXPECT_EQ(journal, std::vector<std::string>{c.note}) << c.what;
        // A routine that ends its own owner is a normal way to stop, not an error to be logged.
        EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << c.what;
    }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectDoesNothingAndWarns) {
    runner->gameObject().SetActive(false);
    bool freed = false;
    // Calling Steps only creates the routine; its body begins inside StartRoutine. Since that
    // refuses here, not even "r begins" is written, and activating the object later does not make
    // up for it.
    const engine::RoutineId id = runner->StartRoutine(runner->Steps("r", &freed));
    EXPECT_FALSE(id);
    EXPECT_EQ(runner->RunningRoutineCount(), 0);
    EXPECT_TRUE(log->Contains("Routine not started: game object 'Runner' is inactive",
                              engine::LogLevel::Warning));
    runner->gameObject().SetActive(true);
    Step(4);
    EXPECT_TRUE(journal.empty());
}

TEST_F(RoutineTest, ExceptionInARoutineIsLoggedAndEndsIt) {
    for (const bool beforeFirstWait : {true, false}) {
        const char* what = beforeFirstWait ? "thrown at once" : "thrown after a wait";
        MakeWorld();
        // Leaves only this case's messages in the log, so that the count of exactly one error
        // holds in the second round too.
        log->Clear();
        journal.clear();
        runner = &world().CreateObject("Runner").AddComponent<Runner>(&journal);
        bool freed = false;
        runner->StartRoutine(runner->Throws(beforeFirstWait));
        // Started after the failing routine on the same component, to show that neither
        // StartRoutine nor the later frames are upset by the exception.
        runner->StartRoutine(runner->Steps("other", &freed));
        Step(3);
        const std::vector<std::string> errors = log->Texts(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << what;
        EXPECT_NE(errors[0].find("Exception in a routine of"), std::string::npos) << what;
        EXPECT_NE(errors[0].find("on 'Runner': routine failed"), std::string::npos) << what;
        EXPECT_EQ(runner->RunningRoutineCount(), 0) << what;
        const std::vector<std::string> other = {"other begins", "other frame 1", "other frame 2",
                                                "other ends"};
        EXPECT_EQ(journal, other) << what << ": the other routine goes on";
    }
}

TEST_F(RoutineTest, AwaitedRoutineRunsInPlaceAndTheOuterGoesOnInTheFrameItEnds) {
    bool innerFreed = false;
    runner->StartRoutine(runner->Outer(&innerFreed));
    EXPECT_EQ(journal, (std::vector<std::string>{"outer begins", "inner begins"}));
    // The inner routine ends in frame 3, and the outer one goes on to its wait of 1 s in that same
    // frame. Frames 4 to 6 bring 0.75 s, so the wait ends in frame 7.
    Step(3, 0.25f);
    EXPECT_EQ(journal.back(), "outer after inner") << "the same frame as the inner one ends";
    EXPECT_TRUE(innerFreed);
    Step(3, 0.25f);
    EXPECT_EQ(journal.back(), "outer after inner");
    Step(1, 0.25f);
    const std::vector<std::string> expected = {"outer begins",  "inner begins", "inner frame 1",
                                               "inner frame 2", "inner ends",   "outer after inner",
                                               "waited",        "outer ends"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(runner->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, StoppingTheOuterRoutineStopsTheOneItAwaits) {
    bool innerFreed = false;
    runner->StartRoutine(runner->Outer(&innerFreed));
    Step(1);
    runner->StopAllRoutines();
    // Only the outer routine was given to StartRoutine, yet stopping it frees the frame of the
    // awaited one as well, at once and not at the next Step.
    EXPECT_TRUE(innerFreed);
    Step(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"outer begins", "inner begins", "inner frame 1"}));
}

}  // namespace
