/*
 * Pins down which hooks a world delivers, and in what order, when objects are loaded, switched on
 * and off, given new components or destroyed. Recorder components push strings through a file-wide
 * pointer into the running fixture's vector; a test advances frames with Step and compares that
 * vector with the sequence it expects. Several tests clear the vector after their setup, so that
 * hooks fired while building the scene do not count. Helpers such as Spawner and Killer change the
 * scene from inside a hook, which puts the change in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Ref;
using testing_support::WorldTest;

// Recorder takes no constructor argument, so it reaches the running fixture's vector through this
// pointer. It is null whenever no Lifecycle fixture is alive.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives to the journal as "<object>.<hook>".
class Recorder : public engine::Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (journal != nullptr) {
            journal->push_back(name() + "." + hook);
        }
    }
};

class Lifecycle : public WorldTest {
protected:
    Lifecycle() { journal = &calls; }
    // The destructor body runs before calls and the WorldTest base are destroyed. A hook that
    // fires during their teardown therefore finds null in Note and is dropped, instead of writing
    // to a vector that is gone.
    ~Lifecycle() override { journal = nullptr; }
    std::vector<std::string> calls;
};

TEST_F(Lifecycle, SceneLoadWakesEveryActiveObjectBeforeAnyStart) {
    world().Scenes().RegisterScene("Two", [](engine::Scene& scene) {
        scene.CreateObject("A").AddComponent<Recorder>();
        engine::GameObject& b = scene.CreateObject("B");
        b.AddComponent<Recorder>();
        engine::GameObject& hidden = scene.CreateObject("Hidden");
        hidden.AddComponent<Recorder>();
        // Switched off while the scene is still being built, so its Recorder stays silent
        // altogether: no Awake, and no OnDisable either.
        hidden.SetActive(false);
    });
    world().Scenes().LoadScene("Two");
    EXPECT_TRUE(calls.empty()) << "a load takes effect at the next frame";
    Step();
    // Awake and OnEnable come as a pair for each object, in creation order; then come all the
    // Starts, then all the Updates. A Start may thus rely on the other active objects of its scene
    // being awake.
    const std::vector<std::string> expected = {"A.Awake", "A.OnEnable", "B.Awake",  "B.OnEnable",
                                               "A.Start", "B.Start",    "A.Update", "B.Update"};
    EXPECT_EQ(calls, expected);
}

TEST_F(Lifecycle, DisabledComponentAwakesButStartsOnlyWhenEnabled) {
    engine::GameObject& object = world().CreateObject("A");
    calls.clear();
    auto& recorder = object.AddComponent<Recorder>();
    // Adding the component to an active object has already run Awake and OnEnable, which is why
    // this gives an OnDisable. Start is still owed, and the first Step must not deliver it while
    // the component is off.
    recorder.SetEnabled(false);
    Step();
    recorder.SetEnabled(true);
    Step();
    const std::vector<std::string> expected = {"A.Awake",    "A.OnEnable", "A.OnDisable",
                                               "A.OnEnable", "A.Start",    "A.Update"};
    EXPECT_EQ(calls, expected);
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildrenAndReactivationDoesNotAwakeAgain) {
    engine::GameObject& parent = world().CreateObject("P");
    engine::GameObject& child = world().CreateObject("C");
    child.transform().SetParent(&parent.transform());
    child.AddComponent<Recorder>();
    Step();
    calls.clear();
    parent.SetActive(false);
    // Only the combined state through the parent drops; the child's own flag stays true. That is
    // why switching the parent back on is enough to bring the child back.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    Step();
    parent.SetActive(true);
    Step();
    // The frame spent inactive adds no Update, and the return adds neither a second Awake nor a
    // second Start.
    const std::vector<std::string> expected = {"C.OnDisable", "C.OnEnable", "C.Update"};
    EXPECT_EQ(calls, expected);
}

TEST_F(Lifecycle, DestroyedObjectIsDeadAtOnceAndFreedAtTheEndOfTheFrame) {
    engine::GameObject& object = world().CreateObject("A");
    engine::GameObject& child = world().CreateObject("Child");
    child.transform().SetParent(&object.transform());
    Ref<Recorder> recorder = &object.AddComponent<Recorder>();
    Ref<engine::GameObject> childRef = &child;
    Step();
    // Gives the scene one survivor, so the check on Objects() can tell leaving out the destroyed
    // objects from returning an empty list.
    engine::GameObject& other = world().CreateObject("Other");
    calls.clear();
    world().Destroy(object);
    // A Ref tests false as soon as Destroy returns, although the object behind it is freed only at
    // the end of the frame.
    EXPECT_FALSE(recorder);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(world().Scenes().ActiveScene()->Objects(), std::vector<engine::GameObject*>{&other})
        << "the scene's objects leave out the destroyed ones before they are freed";
    world().Destroy(other);
    // Going through a dead Ref throws before the call is made, so no "A.Update" reaches the
    // journal.
    EXPECT_THROW(recorder->Update(), engine::MissingReferenceError);
    Step();
    const std::vector<std::string> expected = {"A.OnDisable", "A.OnDestroy"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(world().Scenes().ActiveScene()->Objects().size(), 0u);
}

// A component whose Update throws must not stop the others.
class Thrower : public engine::Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(Lifecycle, FailingHookIsLoggedAndTheFrameGoesOn) {
    // Bad comes first, so its Update throws before Good has had its turn. "Good.Update" in the
    // journal then shows that the exception did not cut the frame short.
    world().CreateObject("Bad").AddComponent<Thrower>();
    world().CreateObject("Good").AddComponent<Recorder>();
    Step();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Good.Update"), calls.end());
    EXPECT_TRUE(
        log->Contains("Exception in Update of Thrower on 'Bad': boom", engine::LogLevel::Error));
}

TEST_F(Lifecycle, SetEnabledRunsOnDisableAndOnEnableAtOnceAndStartsOnlyOnce) {
    engine::GameObject& object = world().CreateObject("A");
    auto& recorder = object.AddComponent<Recorder>();
    Step();
    calls.clear();

    recorder.SetEnabled(false);
    EXPECT_EQ(calls, std::vector<std::string>{"A.OnDisable"}) << "at once, not at the next frame";
    // Repeating the current state changes nothing: the comparison after the next two frames still
    // holds a single OnDisable.
    recorder.SetEnabled(false);
    Step(2);
    recorder.SetEnabled(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.OnDisable", "A.OnEnable"}));
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"A.OnDisable", "A.OnEnable", "A.Update"}));

    // On an inactive object only the flag changes; the hooks wait for the activation.
    object.SetActive(false);
    // Drops the OnDisable that the deactivation itself caused, so that anything found next would
    // come from SetEnabled.
    calls.clear();
    recorder.SetEnabled(false);
    recorder.SetEnabled(true);
    EXPECT_TRUE(calls.empty());
    object.SetActive(true);
    EXPECT_EQ(calls, std::vector<std::string>{"A.OnEnable"});
}

// Also records the fixed step, to show that Start comes before any per-frame hook.
class StepRecorder : public Recorder {
public:
    void FixedUpdate() override { journal->push_back(name() + ".FixedUpdate"); }
};

// Adds a StepRecorder to the object "B" from its first Update or first FixedUpdate.
class Spawner : public engine::Behaviour {
public:
    explicit Spawner(bool inFixedStep) : inFixedStep_(inFixedStep) {}
    void Update() override {
        if (!inFixedStep_) {
            SpawnOnce();
        }
    }
    void FixedUpdate() override {
        if (inFixedStep_) {
            SpawnOnce();
        }
    }

private:
    void SpawnOnce() {
        // Update and FixedUpdate are called again and again, so without this flag "B" would
        // collect further StepRecorders and the journal would mix their hooks.
        if (!spawned_) {
            spawned_ = true;
            // The result of FindRoot is used without a test, so "B" must exist as a root object
            // before the first Step.
            gameObject().scene().FindRoot("B")->AddComponent<StepRecorder>();
        }
    }
    bool inFixedStep_;
    bool spawned_ = false;
};

TEST_F(Lifecycle, ComponentAddedAtRunTimeStartsBeforeItsFirstUpdateOrFixedUpdate) {
    struct Case {
        const char* addedDuring;
        bool inFixedStep;
        std::vector<std::string> firstFrame;
        std::vector<std::string> secondFrame;
    };
    // A frame of 0.04 s holds exactly two fixed steps of 0.02 s.
    const std::vector<Case> cases = {
        {"Update",
         false,
         {"B.Awake", "B.OnEnable"},
         {"B.Start", "B.FixedUpdate", "B.FixedUpdate", "B.Update"}},
        {"the first of two fixed steps",
         true,
         {"B.Awake", "B.OnEnable", "B.Start", "B.FixedUpdate", "B.Update"},
         {"B.FixedUpdate", "B.FixedUpdate", "B.Update"}},
    };
    // A component added during Update comes too late for that frame's fixed steps and Updates, so
    // its Start waits for the second frame. One added during the first fixed step is started
    // before the second step: it gets one FixedUpdate out of two, and an Update, in the same
    // frame.
    for (const Case& c : cases) {
        MakeWorld();
        world().CreateObject("Spawner").AddComponent<Spawner>(c.inFixedStep);
        world().CreateObject("B");
        calls.clear();
        Step(1, 0.04f);
        EXPECT_EQ(calls, c.firstFrame) << "added during " << c.addedDuring;
        calls.clear();
        Step(1, 0.04f);
        EXPECT_EQ(calls, c.secondFrame) << "added during " << c.addedDuring;
    }
}

// Destroys "B" (its object, or only its Recorder) from its first Update.
class Killer : public engine::Behaviour {
public:
    explicit Killer(bool wholeObject) : wholeObject_(wholeObject) {}
    void Update() override {
        engine::GameObject* victim = gameObject().scene().FindRoot("B");
        // Covers both variants after the kill: the object can no longer be found, or it is there
        // without a Recorder. Later frames then leave the scene alone.
        if (victim == nullptr || victim->GetComponent<Recorder>() == nullptr) {
            return;
        }
        if (wholeObject_) {
            world().Destroy(*victim);
        } else {
            world().Destroy(*victim->GetComponent<Recorder>());
        }
    }

private:
    engine::World& world() const { return gameObject().scene().World(); }
    bool wholeObject_;
};

TEST_F(Lifecycle, ComponentDestroyedDuringAnotherUpdateIsNotUpdatedLaterInThatFrame) {
    for (const bool wholeObject : {false, true}) {
        const char* what = wholeObject ? "object destroyed" : "component destroyed";
        MakeWorld();
        calls.clear();
        // Killer is created before "B" and so updates first. By then "B" has had its Start, but it
        // is destroyed before its own turn, hence no "B.Update" in the expected list.
        world().CreateObject("Killer").AddComponent<Killer>(wholeObject);
        world().CreateObject("B").AddComponent<Recorder>();
        Step(3);
        const std::vector<std::string> expected = {"B.Awake", "B.OnEnable", "B.Start",
                                                   "B.OnDisable", "B.OnDestroy"};
        EXPECT_EQ(calls, expected) << what;
    }
}

// From OnDisable, adds Recorders to its own object: enough of them to make the object's list
// of components grow while the engine walks it.
class AddsWhenSwitchedOff : public engine::Behaviour {
public:
    void OnDisable() override {
        for (auto& slot : added) {
            // A slot whose Recorder is alive is skipped, so a further OnDisable does not add four
            // more.
            if (!slot) {
                slot = &gameObject().AddComponent<Recorder>();
            }
        }
    }
    Ref<Recorder> added[4];
};

TEST_F(Lifecycle, ComponentAddedWhileItsObjectIsSwitchedOffOrDestroyedIsHandledSafely) {
    for (const bool destroy : {false, true}) {
        const char* what = destroy ? "destroyed" : "deactivated";
        MakeWorld();
        engine::GameObject& object = world().CreateObject("A");
        auto& adder = object.AddComponent<AddsWhenSwitchedOff>();
        // Placed after the adder, so the walk still has a component to reach once the list has
        // grown under it.
        object.AddComponent<Recorder>();
        Step();
        calls.clear();
        if (destroy) {
            world().Destroy(object);
            // adder is a plain reference to a destroyed component. It may be read here because the
            // memory is kept until the end of the frame; after the next Step it must not be
            // touched.
            for (const Ref<Recorder>& added : adder.added) {
                EXPECT_FALSE(added) << "added to an object being destroyed";
            }
            Step(2);
            EXPECT_EQ(calls, (std::vector<std::string>{"A.OnDisable", "A.OnDestroy"}))
                << "components added to a dying object never run";
            continue;
        }
        object.SetActive(false);
        // The four new Recorders join an object that is already off, so they get no OnEnable and
        // therefore no OnDisable.
        EXPECT_EQ(calls, std::vector<std::string>{"A.OnDisable"}) << "only the one that was on";
        for (const Ref<Recorder>& added : adder.added) {
            ASSERT_TRUE(added);
            EXPECT_FALSE(added->IsActiveAndEnabled());
        }
        object.SetActive(true);
        Step();
        for (const Ref<Recorder>& added : adder.added) {
            EXPECT_TRUE(added->IsActiveAndEnabled());
        }
        // One Update each from the Recorder of the setup and the four added ones, 1 + 4 = 5. The
        // adder itself writes nothing.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "A.Update"), 5) << what;
    }
}

TEST_F(Lifecycle, ComponentsWithoutPerFrameWorkAreNotCalledPerFrame) {
    class Quiet : public engine::Behaviour {};
    EXPECT_EQ(engine::HookMaskOf<Quiet>(), 0);
    // Recorder overrides six hooks, yet only Update shows in the mask: one-time hooks such as
    // Awake and Start do not count as work per frame.
    EXPECT_EQ(engine::HookMaskOf<Recorder>(), engine::kHookUpdate);
}

}  // namespace
