/*
 * Checks how the game manager, the hub, runs the managers registered with it: their Init calls
 * once, in order of registration, then a callback per frame, even when members throw, leave or are
 * destroyed on the way. Probe managers write each call into one shared list, and the tests compare
 * that list after Load has built a scene and run a frame. The later tests cover the hub's start
 * settings, its instance across scene loads, its analytics hits and how it places the player.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/Ads.h"
#include "game/ads/GoogleAnalytics.h"
#include "game/character/Left_IK.h"
#include "game/character/Right_Ik.h"
#include "game/core/GameManager.h"
#include "game/core/HubMember.h"
#include "tests/support/GameplayScene.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::GameplayScene;
using testing_support::WorldTest;

// Shared by all probes of a test, so the order of calls between managers can be read from one
// list. Tests clear it before a frame they want to see alone.
std::vector<std::string> calls;

// A manager that follows the hub's registration pattern and records what the hub calls.
class ProbeManager final : public game::HubManager<ProbeManager, game::InstanceLookup::StoredOnly,
                                                   game::TickingBehaviour<ProbeManager>> {
public:
    // Has to be set in the scene builder, since Init runs in the first frame, inside Load.
    bool failInit = false;
    bool removeSelfOnTick = false;
    // Runs last in TickUpdate, after the call has been recorded, so a test can change the world in
    // the middle of the hub's pass.
    std::function<void()> onTick;

    // Records before it throws, so a failing Init still appears in the list.
    void Init() {
        calls.push_back(name() + ".Init");
        if (failInit) {
            throw std::runtime_error("init failed");
        }
    }
    void TickUpdate() override {
        calls.push_back(name() + ".Tick");
        if (removeSelfOnTick) {
            // Called while the hub is going through the list this entry stands in, which is the
            // case the self-removal test needs.
            RemoveUpdate();
        }
        if (onTick) {
            onTick();
        }
    }
};

class GameManagerHub : public WorldTest {
protected:
    // The list is a global and outlives the fixture, so entries of the test before would otherwise
    // show up in this one.
    GameManagerHub() { calls.clear(); }

    // The object's name becomes the prefix of the recorded calls, as in "A.Init", so probes in one
    // scene need different names.
    ProbeManager& AddProbe(engine::Scene& scene, const std::string& name) {
        return scene.CreateObject(name).AddComponent<ProbeManager>();
    }
    // The scene is built before this returns. Builders may therefore capture the test's locals by
    // reference, and the pointers they set can be used straight afterwards.
    void Load(std::function<void(engine::Scene&)> build) {
        world().Scenes().RegisterScene("Hub", std::move(build));
        world().Scenes().LoadScene("Hub");
        Step();
    }
};

TEST_F(GameManagerHub, RunsInitsOnceInRegistrationOrderEvenForManagersMadeBeforeIt) {
    Load([this](engine::Scene& scene) {
        // These two wake before the game manager exists as an instance: their registration
        // finds it through the accessor's search.
        AddProbe(scene, "A");
        AddProbe(scene, "B");
        scene.CreateObject("GameManager").AddComponent<game::GameManager>();
        AddProbe(scene, "C");
    });
    // All Init calls come before the first Tick, so a manager's first callback can rely on the
    // others having been initialised.
    const std::vector<std::string> firstFrame = {"A.Init", "B.Init", "C.Init",
                                                 "A.Tick", "B.Tick", "C.Tick"};
    EXPECT_EQ(calls, firstFrame);
    calls.clear();
    Step();
    const std::vector<std::string> secondFrame = {"A.Tick", "B.Tick", "C.Tick"};
    EXPECT_EQ(calls, secondFrame) << "the initialisation list runs only once";
}

TEST_F(GameManagerHub, FailingInitStopsTheRestOfThatPassAndIsLogged) {
    Load([this](engine::Scene& scene) {
        scene.CreateObject("GameManager").AddComponent<game::GameManager>();
        AddProbe(scene, "A");
        AddProbe(scene, "B").failInit = true;
        AddProbe(scene, "C");
    });
    // B throws in the middle of the pass, so A.Init and B.Init are recorded and C.Init is not. C
    // still gets its per-frame callback, without having been initialised.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "C.Init"), 0);
    EXPECT_EQ(calls.front(), "A.Init");
    EXPECT_TRUE(log->Contains("init failed", engine::LogLevel::Error));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "C.Tick"), calls.end())
        << "the per-frame list goes on";
}

TEST_F(GameManagerHub, CallbackRemovingItselfLetsThePassFinishAndIsGoneNextPass) {
    ProbeManager* b = nullptr;
    Load([&](engine::Scene& scene) {
        scene.CreateObject("GameManager").AddComponent<game::GameManager>();
        AddProbe(scene, "A");
        b = &AddProbe(scene, "B");
        // B stands between two others on purpose: if its removal shifted the list during the pass,
        // C would be passed over in that frame.
        b->removeSelfOnTick = true;
        AddProbe(scene, "C");
    });
    const std::vector<std::string> firstFrame = {"A.Init", "B.Init", "C.Init",
                                                 "A.Tick", "B.Tick", "C.Tick"};
    EXPECT_EQ(calls, firstFrame);
    calls.clear();
    Step();
    const std::vector<std::string> secondFrame = {"A.Tick", "C.Tick"};
    EXPECT_EQ(calls, secondFrame);
}

TEST_F(GameManagerHub, ManagerDestroyedBeforeTheHubStartsIsSkippedByEveryList) {
    // The game manager is switched off at load, so its initialisation list waits while the
    // manager that joined it is destroyed and its memory freed at the end of a frame.
    game::GameManager* manager = nullptr;
    ProbeManager* doomed = nullptr;
    Load([&](engine::Scene& scene) {
        manager = &scene.CreateObject("GameManager").AddComponent<game::GameManager>();
        manager->SetEnabled(false);
        AddProbe(scene, "A");
        doomed = &AddProbe(scene, "B");
        AddProbe(scene, "C");
    });
    // B leaves the per-frame list as it is disabled; its initialisation entry stays behind.
    ASSERT_EQ(manager->m_InitAllBehavior.size(), 3u);
    world().Destroy(*doomed);
    // This frame frees B while the hub is still off. Switching the hub on afterwards makes it meet
    // an entry whose object no longer exists.
    Step();
    calls.clear();
    manager->SetEnabled(true);
    Step();
    // The waiting Init calls and the first callbacks run in the same frame once the hub is
    // enabled, and the survivors keep their order.
    const std::vector<std::string> expected = {"A.Init", "C.Init", "A.Tick", "C.Tick"};
    EXPECT_EQ(calls, expected);
}

TEST_F(GameManagerHub, MemberDestroyedByAnEarlierCallbackIsSkippedInThatPass) {
    // In the first pass, and after quiet passes in which the hub calls through the pointers it
    // found before, until a death sends it back to the ids.
    for (const int quietPasses : {0, 3}) {
        ProbeManager* a = nullptr;
        ProbeManager* b = nullptr;
        MakeWorld();
        Load([&](engine::Scene& scene) {
            scene.CreateObject("GameManager").AddComponent<game::GameManager>();
            a = &AddProbe(scene, "A");
            b = &AddProbe(scene, "B");
        });
        Step(quietPasses);
        // Holds B through a Ref because the callback runs again in the next frame, when B is gone.
        // Get then gives null and nothing is destroyed a second time.
        a->onTick = [this, target = engine::Ref<ProbeManager>(b)] {
            if (ProbeManager* live = target.Get()) {
                world().Destroy(live->gameObject());
            }
        };
        calls.clear();
        Step();
        Step();
        // A stands before B, so B is already marked for destruction when its turn comes. It gets
        // no callback even in the frame of its death, and none in the frame after.
        EXPECT_EQ(calls, (std::vector<std::string>{"A.Tick", "A.Tick"}))
            << "after " << quietPasses << " quiet passes";
    }
}

TEST_F(GameManagerHub, EnableDisableEnableStandsInThePerFrameListOnce) {
    ProbeManager* probe = nullptr;
    game::GameManager* manager = nullptr;
    Load([&](engine::Scene& scene) {
        manager = &scene.CreateObject("GameManager").AddComponent<game::GameManager>();
        probe = &AddProbe(scene, "A");
    });
    probe->SetEnabled(false);
    // Read without a step in between: disabling takes the probe off the list at once, not at the
    // next frame.
    EXPECT_EQ(manager->m_TickUpdate.size(), 0u);
    probe->SetEnabled(true);
    EXPECT_EQ(manager->m_TickUpdate.size(), 1u);
    calls.clear();
    Step();
    // A second entry left behind by the disable and enable would show here as a second A.Tick.
    EXPECT_EQ(calls, std::vector<std::string>{"A.Tick"});
}

TEST_F(GameManagerHub, StartSetsTimeScaleFrameRateAndControllerWithoutAnyManager) {
    game::GameManager* manager = nullptr;
    game::ControllerInputManager* input = nullptr;
    world();
    // Starts from 0 so that the 1 found after the load must have been set by the hub.
    engine::Time::SetTimeScale(0.0f);
    Load([&](engine::Scene& scene) {
        engine::GameObject& player = scene.CreateObject("Player");
        auto& animator = player.AddComponent<engine::Animator>();
        input = &player.AddComponent<game::ControllerInputManager>();
        manager = &scene.CreateObject("GameManager").AddComponent<game::GameManager>();
        // The hub is handed just the animator. The controller checked below sits on the same
        // object and has to be found from there.
        manager->Player = &animator;
    });
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(manager->Controller(), input);
    EXPECT_TRUE(manager->m_InitAllBehavior.empty());
}

TEST_F(GameManagerHub, InstanceOfAnUnloadedSceneCountsAsNone) {
    Load([](engine::Scene& scene) {
        scene.CreateObject("GameManager").AddComponent<game::GameManager>();
    });
    game::GameManager* first = game::GameManager::Instance();
    ASSERT_NE(first, nullptr);
    game::GameManager* second = nullptr;
    world().Scenes().RegisterScene("Next", [&](engine::Scene& scene) {
        second = &scene.CreateObject("GameManager").AddComponent<game::GameManager>();
    });
    world().Scenes().LoadScene("Next");
    Step();
    // The first instance went away with its scene. An accessor that still held on to it would not
    // give the new scene's manager.
    EXPECT_EQ(game::GameManager::Instance(), second);
}

TEST_F(GameManagerHub, GoogleAnalyticWritesAHitOnceAndWhyItWasNotSent) {
    struct Case {
        const char* name;
        bool facade;  // an ads facade, but no analytics component behind it
        const char* why;
    };
    // why is a piece of the expected warning. Without a facade the hub has nothing to call; with a
    // facade alone the warning names the missing analytics component instead.
    const Case cases[] = {{"no facade", false, "there is no ads facade"},
                          {"no analytics component", true, "GoogleAnalytics"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorld();
        log->Clear();
        game::GameManager* manager = nullptr;
        Load([&](engine::Scene& scene) {
            manager = &scene.CreateObject("GameManager").AddComponent<game::GameManager>();
            if (c.facade) {
                scene.CreateObject("Ads").AddComponent<game::Ads>();
            }
        });
        manager->GoogleAnalytic("Level1 Activity Start");
        // The hit goes into the log once although it could not be sent, so the log shows what
        // would have been reported.
        EXPECT_EQ(log->Count("Level1 Activity Start"), 1);
        const std::vector<std::string> warnings = log->Texts(engine::LogLevel::Warning);
        // An assertion, because warnings[0] below needs an element to exist.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("Analytics hit not sent"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.why), std::string::npos) << warnings[0];
    }
}

TEST_F(GameManagerHub, GoogleAnalyticReachesTheAnalyticsThroughTheFacade) {
    game::GameManager* manager = nullptr;
    Load([&](engine::Scene& scene) {
        manager = &scene.CreateObject("GameManager").AddComponent<game::GameManager>();
        scene.CreateObject("Ads").AddComponent<game::Ads>();
        scene.CreateObject("Analytics").AddComponent<game::GoogleAnalytics>();
    });
    manager->GoogleAnalytic("Level1 Activity Start");
    EXPECT_EQ(log->Count("Level1 Activity Start"), 1);
    EXPECT_TRUE(log->Texts(engine::LogLevel::Warning).empty());
    // The title sent is the very text that was logged, and it is sent once.
    EXPECT_EQ(game::GoogleAnalytics::instance()->sentTitles(),
              std::vector<std::string>{"Level1 Activity Start"});
}

TEST_F(GameManagerHub, SetPlayerPositionUsesTheWorldPlacementOfANestedMarker) {
    GameplayScene gameplay;
    Load([&](engine::Scene& scene) { gameplay.Build(scene); });
    engine::GameObject& parent = world().CreateObject("Moved");
    engine::GameObject& marker = world().CreateObject("Marker");
    marker.transform().SetParent(&parent.transform());
    marker.transform().SetLocalPosition({1, 0, 0});
    // The parent moves after the marker was attached, so the marker's world placement differs from
    // the local one set above.
    parent.transform().SetPosition({10, 0, 5});
    parent.transform().SetRotation(engine::Euler({0, 90, 0}));

    gameplay.gameManager->SetPlayerPosition(&marker.transform());

    const engine::Vec3 placed = gameplay.player->transform().position();
    // The parent's 90 degree turn about the y axis takes the local offset (1, 0, 0) to (0, 0, -1).
    // Added to (10, 0, 5) this gives (10, 0, 4).
    EXPECT_NEAR(placed.x, 10.0f, 1e-4f);
    EXPECT_NEAR(placed.z, 4.0f, 1e-4f);
    // The marker has no rotation of its own, so the player can match it here just by taking the
    // turn inherited from the parent.
    EXPECT_NEAR(
        engine::Angle(gameplay.player->transform().rotation(), marker.transform().rotation()), 0.0f,
        1e-2f);
}

TEST_F(GameManagerHub, HandReferencesOnAPlayerWithoutHandIKAreAnErrorNotACrash) {
    GameplayScene gameplay;
    Load([&](engine::Scene& scene) { gameplay.Build(scene); });
    // A player built without the hand-reference components, as a designer's level may have it.
    world().Destroy(*gameplay.player->GetComponent<game::Right_Ik>());
    world().Destroy(*gameplay.player->GetComponent<game::Left_IK>());
    // Destroyed components are removed at the end of a frame. Without this step the lookups below
    // would still find them.
    Step();
    ASSERT_EQ(gameplay.player->GetComponent<game::Right_Ik>(), nullptr);
    ASSERT_EQ(gameplay.player->GetComponent<game::Left_IK>(), nullptr);
    for (const char* method : {"RightHand_IKRef", "LeftHand_IKRef"}) {
        // The methods are called by name through an event list, so the errors expected below also
        // need both names to resolve on the hub.
        engine::EventList list;
        list.AddPersistent(engine::Ref<engine::Object>(gameplay.gameManager), method);
        list.Invoke();
    }
    EXPECT_TRUE(log->Contains("has no game::Right_Ik", engine::LogLevel::Error));
    EXPECT_TRUE(log->Contains("has no game::Left_IK", engine::LogLevel::Error));
}

}  // namespace
