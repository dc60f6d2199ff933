/*
 * Exercises scene loading from the gameplay scene: the loading bar, the environment added beside
 * the level, and loads started by the HUD or the additive loader. The fixture registers tiny
 * scenes and a gameplay scene whose builder fills the fixture's pointers. Each test then drives
 * the load in two moves: FinishPendingReads ends the reading, and the following Step runs the
 * frame in which the game acts on it. Settings such as the current level have to be written before
 * the gameplay scene is loaded, because the load works from them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/core/AdditiveSceneLoader.h"
#include "game/core/EnvironmentSceneLoadManager.h"
#include "game/core/LoadingProgress.h"
#include "tests/support/GameplayScene.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameplayScene;
using testing_support::WorldTest;

// The bar shows progress divided by 0.9 and capped at 1. So 0.45 gives 0.45 / 0.9 = 0.5 and "50%",
// 0.9 is already full, and 1.0, which would give 1.11, stays at "100%".
TEST(LoadingProgress, FillsTheBarOnceTheSceneIsRead) {
    struct Case {
        float progress, bar;
        const char* label;
    };
    for (const Case& c : {Case{0.0f, 0.0f, "0%"}, Case{0.45f, 0.5f, "50%"},
                          Case{0.9f, 1.0f, "100%"}, Case{1.0f, 1.0f, "100%"}}) {
        engine::Slider bar;
        engine::Text label;
        game::ShowLoadingProgress(&bar, &label, c.progress);
        EXPECT_NEAR(bar.value(), c.bar, 1e-6f) << c.progress;
        EXPECT_EQ(label.text, c.label) << c.progress;
    }
}

// Runs a callback in the Update of the frame it is armed for.
class CallInUpdate : public engine::Behaviour {
public:
    std::function<void()> call;
    void Update() override {
        if (call) {
            // The callback is moved out and the member cleared before the call, so it runs once
            // and may arm the hook again from inside itself. Clearing after the call would wipe
            // out what it had just armed. The explicit nullptr is needed because a moved-from
            // std::function is left in an unspecified state.
            auto once = std::move(call);
            call = nullptr;
            once();
        }
    }
};

class SceneLoading : public WorldTest {
protected:
    void Open(bool withEnvironment, int environmentOfLevel1 = 0) {
        for (const char* name : {"Env0", "Env1", "Menu", "Level Selection"}) {
            // The lambda copies the pointer, not the loop variable, and the pointer is to a string
            // literal, so it is still valid when the scene is built long after this loop has
            // ended.
            world().Scenes().RegisterScene(name, [name](engine::Scene& scene) {
                scene.CreateObject(std::string(name) + "Ground");
            });
        }
        world().Scenes().RegisterScene(
            "Game Play", [this, withEnvironment, environmentOfLevel1](engine::Scene& scene) {
                // This builder runs again at every load of "Game Play", so the fixture's pointers
                // refer to the objects of the latest load. Pointers copied from them before a
                // reload must not be used after it.
                gameplay.Build(scene, {0, 1});
                gameplay.activity[1]->EnvironmentIndex = environmentOfLevel1;
                if (withEnvironment) {
                    environment = &scene.CreateObject("Environment")
                                       .AddComponent<game::EnvironmentSceneLoadManager>();
                    // The stored environment index picks from this list by position: 0 is Env0 and
                    // 1 is Env1.
                    environment->sceneName = {"Env0", "Env1"};
                }
                hook = &scene.CreateObject("Hook").AddComponent<CallInUpdate>();
            });
        world().Scenes().LoadScene("Game Play");
        // Tests use the pointers filled by the builder straight after Open, so the frame that
        // carries out the load has to run here.
        Step();
    }
    bool Loaded(const std::string& name) const {
        // The cast only gets past world() being non-const; the lookup itself changes nothing. A
        // scene that is not loaded is reported as null.
        return const_cast<SceneLoading*>(this)->world().Scenes().GetSceneByName(name) != nullptr;
    }

    GameplayScene gameplay;
    // Stays null after Open(false), so only tests that open with an environment may use it.
    game::EnvironmentSceneLoadManager* environment = nullptr;
    CallInUpdate* hook = nullptr;
};

TEST_F(SceneLoading, EnvironmentOfAMissingIndexIsTheFirstAndThePlayerWaitsForIt) {
    Open(true);
    EXPECT_TRUE(gameplay.body->isKinematic) << "held still while the environment loads";
    EXPECT_TRUE(gameplay.ui->Loading->activeSelf());
    world().Scenes().FinishPendingReads();
    Step();
    EXPECT_TRUE(Loaded("Env0"));
    EXPECT_FALSE(Loaded("Env1"));
    EXPECT_TRUE(Loaded("Game Play")) << "the environment is added, not swapped in";
    EXPECT_EQ(world().Scenes().ActiveScene()->name(), "Env0");
    EXPECT_FALSE(gameplay.ui->Loading->activeSelf());
    EXPECT_FALSE(gameplay.body->isKinematic);
}

TEST_F(SceneLoading, EachLevelIsPlayedInItsActivitysEnvironment) {
    // Level 1 is played in Env1, then level 0 in Env0: the stored index follows the activity
    // chosen, whatever was stored before.
    world().Settings().SetInt("EnironmentIndex", 0);
    world().Settings().SetInt("currentlevel", 1);
    Open(true, 1);
    EXPECT_EQ(world().Settings().GetInt("EnironmentIndex"), 1);
    world().Scenes().FinishPendingReads();
    Step();
    EXPECT_TRUE(Loaded("Env1"));
    EXPECT_FALSE(Loaded("Env0"));

    world().Settings().SetInt("currentlevel", 0);
    // A plain load replaces whatever is loaded, so Env1 leaves together with the old gameplay
    // scene, and Env0 is then added to the new one.
    world().Scenes().LoadScene("Game Play");
    Step();
    world().Scenes().FinishPendingReads();
    Step();
    EXPECT_EQ(world().Settings().GetInt("EnironmentIndex"), 0);
    EXPECT_TRUE(Loaded("Env0"));
    EXPECT_FALSE(Loaded("Env1"));
}

TEST_F(SceneLoading, ALevelWithoutAMissionGoesToTheLevelSelectionWithoutItsEnvironment) {
    // The fixture builds activities for levels 0 and 1, so level 5 has none to play.
    world().Settings().SetInt("currentlevel", 5);
    Open(true);
    world().Scenes().FinishPendingReads();
    Step();
    Step();
    EXPECT_TRUE(Loaded("Level Selection"));
    EXPECT_FALSE(Loaded("Game Play"));
    EXPECT_FALSE(Loaded("Env0")) << "the environment would have been added to the level selection";
    EXPECT_EQ(world().Scenes().sceneCount(), 1);
}

TEST_F(SceneLoading, OverlappingEnvironmentLoadsBothFollowTheLaterOne) {
    Open(true);
    world().Scenes().FinishPendingReads();
    // In the next frame the first load completes at the frame's start; the second is asked for
    // in Update, before the first routine looks at its operation again.
    hook->call = [this] { environment->LoadScene("Env1"); };
    Step();
    EXPECT_TRUE(Loaded("Env0"));
    // Both routines look at the environment manager's latest operation. Env0 being loaded
    // therefore ends neither of them, and the player stays held and the panel up until Env1 is in.
    EXPECT_EQ(environment->RunningRoutineCount(), 2) << "the first routine now waits for Env1";
    EXPECT_TRUE(gameplay.body->isKinematic);
    EXPECT_TRUE(gameplay.ui->Loading->activeSelf());
    world().Scenes().FinishPendingReads();
    Step();
    EXPECT_TRUE(Loaded("Env1"));
    EXPECT_EQ(environment->RunningRoutineCount(), 0);
    EXPECT_FALSE(gameplay.body->isKinematic);
    EXPECT_FALSE(gameplay.ui->Loading->activeSelf());
}

TEST_F(SceneLoading, HudLoadFromAPausedGameResumesTimeAndReplacesTheScenes) {
    Open(false);
    // With the scale left at 0 the next scene would start with its time stopped, so the HUD has to
    // set it back to 1. The check comes before any step, which shows that this happens in the call
    // itself.
    engine::Time::SetTimeScale(0.0f);
    gameplay.ui->LoadScene("Menu");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(gameplay.ui->Loading->activeSelf());
    world().Scenes().FinishPendingReads();
    Step();
    EXPECT_TRUE(Loaded("Menu"));
    EXPECT_FALSE(Loaded("Game Play"));
}

TEST_F(SceneLoading, HudLoadOfASceneThatDoesNotLoadHidesThePanelAndPlayGoesOn) {
    const fs::path content = data.path() / "content";
    // The text is valid JSON, but the object's name is a number instead of a string. This file is
    // found and then fails on its contents, whereas "No Such Scene" fails because there is nothing
    // to find.
    data.Write("content/scenes/Broken File.json", R"({"objects": [{"name": 7}]})");
    for (const char* name : {"No Such Scene", "Broken File"}) {
        SCOPED_TRACE(name);
        MakeWorld(content);
        // The old pointers belong to the world just replaced, so they are dropped before the new
        // scene is built.
        gameplay = {};
        Open(false);
        log->Clear();
        gameplay.ui->LoadScene(name);
        for (int frame = 0; frame < 3; ++frame) {
            world().Scenes().FinishPendingReads();
            Step();
        }
        EXPECT_FALSE(gameplay.ui->Loading->activeSelf());
        EXPECT_TRUE(Loaded("Game Play"));
        EXPECT_EQ(gameplay.ui->RunningRoutineCount(), 0);
        EXPECT_TRUE(log->Contains("The HUD could not load scene '" + std::string(name) + "'",
                                  engine::LogLevel::Error));
    }
}

TEST_F(SceneLoading, AdditiveLoaderAddsTheSceneFromTheNextFrame) {
    Open(false);
    auto& loader = world().CreateObject("Loader").AddComponent<game::AdditiveSceneLoader>();
    // The request alone loads nothing; the scene appears in the next frame, next to the one
    // already open.
    loader.Loader("Env1");
    EXPECT_FALSE(Loaded("Env1"));
    Step();
    EXPECT_TRUE(Loaded("Env1"));
    EXPECT_TRUE(Loaded("Game Play"));
}

}  // namespace
