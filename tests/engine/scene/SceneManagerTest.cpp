/*
 * Drives the scene manager through loads, unloads, active scene changes and kept objects, and
 * checks which scenes and objects exist after each step. Scenes come from two sources, a JSON file
 * in a temporary folder and builder functions registered in code, and both load by name.
 * SceneProbe components write their Awake and OnDestroy to a journal shared through a file-level
 * pointer, so the order of teardown and wake-up can be compared as a list. A requested load
 * becomes visible only after the next Step, which is why most checks follow one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::Ref;
using engine::Scene;
using testing_support::TempFolder;
using testing_support::WorldTest;

// Null except while a fixture is alive. Probes destroyed after the fixture has let go of its
// vector then write nothing.
std::vector<std::string>* journal = nullptr;

// Notes "<object>.<hook>" for the hooks a scene change runs.
class SceneProbe : public engine::Behaviour {
public:
    void Awake() override { Note("Awake"); }
    // Counted and not journalled, so that the lists hold only wake-ups and destructions however
    // many frames a test steps.
    void Update() override { ++updates; }
    void OnDestroy() override { Note("OnDestroy"); }
    int updates = 0;

private:
    void Note(const char* hook) {
        if (journal != nullptr) {
            journal->push_back(name() + "." + hook);
        }
    }
};

const bool kRegistered = engine::RegisterType<SceneProbe, engine::Behaviour>("SceneProbe");

const char* const kLevelFile = R"({"objects": [
  {"name": "Spawn", "components": [{"type": "SceneProbe"}]},
  {"name": "Exit"}
]})";

class SceneManagerTest : public WorldTest {
protected:
    // The level file is written before the world is made, and the builders are registered after
    // it, since they belong to that world's scene manager. Registering does not build anything: a
    // builder runs when its scene is loaded.
    SceneManagerTest() {
        journal = &calls;
        content.Write("scenes/Level.json", kLevelFile);
        MakeWorld(content.path());
        // Two scenes built in code; each root object carries a probe.
        scenes().RegisterScene("First", [](Scene& scene) {
            scene.CreateObject("Old").AddComponent<SceneProbe>();
            scene.CreateObject("Kept").AddComponent<SceneProbe>();
        });
        scenes().RegisterScene(
            "Second", [](Scene& scene) { scene.CreateObject("New").AddComponent<SceneProbe>(); });
    }
    ~SceneManagerTest() override { journal = nullptr; }

    engine::SceneManager& scenes() { return world().Scenes(); }
    std::vector<std::string> SceneNames() {
        std::vector<std::string> names;
        for (Scene* scene : scenes().LoadedScenes()) {
            names.push_back(scene->name());
        }
        return names;
    }

    TempFolder content;
    std::vector<std::string> calls;
};

TEST_F(SceneManagerTest, UnknownOrPathLikeNameLogsAnErrorAndCompletesAtOnceWithoutLoading) {
    ASSERT_TRUE(kRegistered);
    // Valid scene files just outside the scene folder, which a path-like name could reach.
    content.Write("Outside.json", kLevelFile);
    content.Write("scenes/nested/Inner.json", kLevelFile);
    // One name has no file, and the others are shaped like paths or are hidden or empty. Read as a
    // path, "../Outside" would lead from the scene folder to the valid Outside.json written above,
    // so a load that succeeds here would reveal a missing name check.
    const std::vector<std::string> names = {
        "Missing", "../Outside", "..\\Outside", "nested/Inner", "/Outside", ".hidden", ""};
    for (const std::string& name : names) {
        log->Clear();
        EXPECT_FALSE(scenes().HasScene(name)) << name;
        // The caller still gets an operation for a refused name, already done and at full
        // progress, so code waiting on it does not wait forever.
        const std::shared_ptr<engine::AsyncOperation> operation = scenes().LoadSceneAsync(name);
        EXPECT_TRUE(operation->isDone()) << name;
        EXPECT_FLOAT_EQ(operation->progress(), 1.0f) << name;
        scenes().LoadScene(name);
        Step();
        EXPECT_EQ(scenes().sceneCount(), 0) << name;
        // One error comes from LoadSceneAsync and one from LoadScene. The log is cleared per name
        // to keep this count exact.
        EXPECT_EQ(log->Texts(engine::LogLevel::Error).size(), 2u) << name;
        EXPECT_TRUE(log->Contains("Scene '" + name + "' cannot be loaded", engine::LogLevel::Error))
            << name;
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(SceneManagerTest, AsyncLoadReachesNinetyPercentWhenReadAndOneWhenActivated) {
    const std::shared_ptr<engine::AsyncOperation> operation = scenes().LoadSceneAsync("Level");
    EXPECT_FALSE(operation->isDone());
    EXPECT_LT(operation->progress(), 1.0f);
    EXPECT_EQ(operation->SceneName(), "Level");

    // Completes the read without running a frame, which separates the two stages: 0.9 means read
    // but not yet activated, and only Step brings the last tenth.
    scenes().FinishPendingReads();
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_FALSE(operation->isDone()) << "activation waits for the frame";
    EXPECT_EQ(scenes().sceneCount(), 0);
    EXPECT_TRUE(calls.empty());

    Step();
    EXPECT_TRUE(operation->isDone());
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Level"});
    EXPECT_EQ(scenes().ActiveScene(), scenes().GetSceneByName("Level"));
    EXPECT_EQ(calls, std::vector<std::string>{"Spawn.Awake"});
    EXPECT_NE(scenes().ActiveScene()->FindPath("Exit"), nullptr);
    EXPECT_EQ(world().FindFirst<SceneProbe>()->updates, 1) << "live in the frame it activates";
}

TEST_F(SceneManagerTest, SynchronousLoadReadsItsFileOnAWorkerWhenAskedAndIsInPlaceNextFrame) {
    // The file is read and parsed as soon as the load is asked for, so the frame that makes the
    // scene does not parse it: what the file says when the load starts is what loads.
    scenes().LoadScene("Level");
    scenes().FinishPendingReads();
    // Replaces the file after the read but before the frame. If Step read it again it would meet
    // invalid JSON, and the checks on the scene and the error log would fail.
    content.Write("scenes/Level.json", "not a scene any more");
    EXPECT_EQ(scenes().sceneCount(), 0);
    Step();
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Level"});
    EXPECT_NE(scenes().ActiveScene()->FindPath("Exit"), nullptr);
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

TEST_F(SceneManagerTest, SingleLoadReplacesTheLoadedScenesButKeepsObjectsMarkedToSurvive) {
    scenes().LoadScene("First");
    // Both loads are requested in the same frame and are carried out in order: First replaces what
    // was there, then Level joins it.
    scenes().LoadScene("Level", LoadSceneMode::Additive);
    Step();
    ASSERT_EQ(SceneNames(), (std::vector<std::string>{"First", "Level"}));
    GameObject* kept = scenes().GetSceneByName("First")->FindRoot("Kept");
    // The references are taken before the load because they can tell afterwards whether their
    // object still exists, which a raw pointer cannot.
    const Ref<GameObject> keptRef = kept;
    const Ref<GameObject> oldRef = scenes().GetSceneByName("First")->FindRoot("Old");
    scenes().DontDestroyOnLoad(*kept);
    // Drops the wake-ups of First and Level, so that the list below holds only what the next load
    // causes.
    calls.clear();

    scenes().LoadScene("Second");
    Step();
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Second"});
    EXPECT_EQ(scenes().ActiveScene(), scenes().GetSceneByName("Second"));
    // The old scenes are torn down in load order before the new one wakes. Kept.OnDestroy must not
    // appear, and neither must a second Kept.Awake.
    const std::vector<std::string> expected = {"Old.OnDestroy", "Spawn.OnDestroy", "New.Awake"};
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(oldRef);
    ASSERT_TRUE(keptRef);
    EXPECT_TRUE(keptRef->activeInHierarchy());
    const int updates = keptRef->GetComponent<SceneProbe>()->updates;
    Step();
    EXPECT_EQ(keptRef->GetComponent<SceneProbe>()->updates, updates + 1) << "it keeps running";

    // The builder of First runs again and makes another object called Kept. The reference must
    // still hold the original one.
    scenes().LoadScene("First");
    Step();
    EXPECT_TRUE(keptRef) << "kept across every later load";
}

TEST_F(SceneManagerTest, ObjectKeptWhileItsSceneIsBuiltWakesWithTheScene) {
    scenes().RegisterScene("Services", [this](Scene& scene) {
        GameObject& services = scene.CreateObject("Services");
        services.AddComponent<SceneProbe>();
        // Marks the object while the builder is still running, before anything in the scene has
        // woken. It must still get its Awake, and only one.
        scenes().DontDestroyOnLoad(services);
        scene.CreateObject("Other").AddComponent<SceneProbe>();
    });
    scenes().LoadScene("Services");
    Step();
    // Services was created first but wakes last, because marking it moved it out of the scene
    // being built.
    const std::vector<std::string> expected = {"Other.Awake", "Services.Awake"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(world().FindFirst<SceneProbe>()->updates, 1);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheScenesAndTheActiveOne) {
    scenes().LoadScene("First");
    Step();
    Scene* first = scenes().ActiveScene();
    scenes().LoadScene("Second", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(scenes().ActiveScene(), first);
    // The journal was not cleared after the first load, so this is the full history: three
    // wake-ups and no OnDestroy.
    EXPECT_EQ(calls, (std::vector<std::string>{"Old.Awake", "Kept.Awake", "New.Awake"}))
        << "nothing was unloaded";
    // A new object goes to the active scene, which the additive load did not change. After the
    // switch below, the same call lands in Second.
    EXPECT_EQ(&world().CreateObject("Made").scene(), first);

    EXPECT_TRUE(scenes().SetActiveScene("Second"));
    EXPECT_EQ(scenes().ActiveScene()->name(), "Second");
    EXPECT_EQ(world().CreateObject("Made").scene().name(), "Second");
    // An unknown name returns false and leaves the active scene as it is.
    EXPECT_FALSE(scenes().SetActiveScene("Nowhere"));
    EXPECT_EQ(scenes().ActiveScene()->name(), "Second");
    EXPECT_TRUE(scenes().SetActiveScene(*first));
    EXPECT_EQ(scenes().ActiveScene(), first);
}

// Each change of the scene set moves the version, and nothing else does: loads of either mode,
// unloads, a scene made in code, the first object kept across loads.
TEST_F(SceneManagerTest, TheSceneSetVersionMovesExactlyWhenASceneIsAddedOrRemoved) {
    std::uint64_t seen = scenes().SceneSetVersion();
    // Remembers the version it has just read, so a call answers only for the time since the
    // previous call. An extra or missing call shifts what the later checks cover.
    const auto moved = [&] {
        const std::uint64_t now = scenes().SceneSetVersion();
        const bool changed = now != seen;
        seen = now;
        return changed;
    };
    scenes().LoadScene("First");
    EXPECT_FALSE(moved()) << "a load takes effect with the next frame";
    Step();
    EXPECT_TRUE(moved());
    Step();
    world().CreateObject("Made");
    EXPECT_FALSE(moved()) << "objects come and go within the scenes";

    scenes().LoadScene("Second", LoadSceneMode::Additive);
    Step();
    EXPECT_TRUE(moved());
    scenes().DontDestroyOnLoad(*scenes().GetSceneByName("First")->FindRoot("Kept"));
    EXPECT_TRUE(moved()) << "the scene of kept objects joined";
    // The scene for kept objects exists since the call for Kept, so a second object only joins it
    // and the set of scenes stays the same.
    scenes().DontDestroyOnLoad(*scenes().GetSceneByName("First")->FindRoot("Old"));
    EXPECT_FALSE(moved());

    // Unloading a scene and creating one in code move the version at once, without a frame in
    // between, unlike a load.
    scenes().UnloadScene(*scenes().GetSceneByName("Second"));
    EXPECT_TRUE(moved());
    world().CreateScene("Tools");
    EXPECT_TRUE(moved());
    scenes().LoadScene("Level");
    Step();
    EXPECT_TRUE(moved()) << "a single load replaced the scenes";
}

TEST_F(SceneManagerTest, FindFirstSkipsInactiveObjectsAndDisabledComponents) {
    // Hides a probe in three ways: its own object is inactive, its parent is inactive, or the
    // component itself is disabled. The child stays active in itself, so a search that looked only
    // at activeSelf would wrongly find it.
    scenes().RegisterScene("Hiding", [](Scene& scene) {
        scene.CreateObject("Inactive").AddComponent<SceneProbe>();
        scene.FindRoot("Inactive")->SetActive(false);
        GameObject& parent = scene.CreateObject("InactiveParent");
        GameObject& child = scene.CreateObject("Child");
        child.transform().SetParent(&parent.transform());
        child.AddComponent<SceneProbe>();
        parent.SetActive(false);
        scene.CreateObject("Disabled").AddComponent<SceneProbe>().SetEnabled(false);
    });
    scenes().LoadScene("Hiding");
    Step();
    EXPECT_EQ(world().FindFirst<SceneProbe>(), nullptr);

    GameObject& keeper = world().CreateObject("Keeper");
    auto& keptProbe = keeper.AddComponent<SceneProbe>();
    // Moves Keeper out of Hiding. Had it stayed there, the check further down could not tell the
    // order of scenes from the order of objects.
    scenes().DontDestroyOnLoad(keeper);
    EXPECT_EQ(world().FindFirst<SceneProbe>(), &keptProbe) << "the kept scene is searched too";
    EXPECT_EQ(engine::FindFirst<SceneProbe>(), &keptProbe);

    Scene& hiding = *scenes().GetSceneByName("Hiding");
    auto* disabled = hiding.FindRoot("Disabled")->GetComponent<SceneProbe>();
    disabled->SetEnabled(true);
    EXPECT_EQ(world().FindFirst<SceneProbe>(), disabled) << "loaded scenes come first";
    // Destroys the component and not its object. The next search already passes over it, with no
    // frame in between.
    world().Destroy(*disabled);
    EXPECT_EQ(world().FindFirst<SceneProbe>(), &keptProbe);
}

}  // namespace
