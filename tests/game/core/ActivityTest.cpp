/*
 * Checks how the stored level number picks the running activity, and what completing, skipping,
 * failing or deactivating it does to progress, panels, player and log. Most Progression tests call
 * Open, which registers a scene builder, loads the scene and runs one frame; they then drive the
 * activities and read the results through the shared gameplay pointers and the log. A stored level
 * has to be written before Open, because the activity is chosen during that first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/core/PlayerPrefsManager.h"
#include "tests/support/GameplayScene.h"
#include "tests/support/TestWorld.h"

namespace {

using game::PlayerPrefsManager;
using testing_support::GameplayScene;
using testing_support::WorldTest;

class Progression : public WorldTest {
protected:
    /// Opens a gameplay scene with activities for `levels`; `prepare` may adjust it first.
    void Open(const std::vector<int>& levels,
              const std::function<void(GameplayScene&)>& prepare = {}) {
        // The builder runs at load time, so it holds its own copies of levels and prepare. prepare
        // comes after Build, when the gameplay pointers are set, and before the frame that starts
        // the activities.
        world().Scenes().RegisterScene("Game Play", [this, levels, prepare](engine::Scene& scene) {
            gameplay.Build(scene, levels);
            if (prepare) {
                prepare(gameplay);
            }
        });
        world().Scenes().LoadScene("Game Play");
        Step();
    }
    std::vector<bool> ActiveFlags() const {
        std::vector<bool> flags;
        for (const game::Activity* a : gameplay.activity) {
            flags.push_back(a->gameObject().activeSelf());
        }
        return flags;
    }
    /// Position of `text` in the log, or -1.
    int IndexOf(const std::string& text) const {
        // Kept in a local so that begin and end belong to the same vector. With repeated entries
        // the first position counts.
        const auto texts = log->Texts();
        auto it = std::find(texts.begin(), texts.end(), text);
        return it == texts.end() ? -1 : static_cast<int>(it - texts.begin());
    }

    GameplayScene gameplay;
};

TEST_F(Progression, SelectsTheFirstActivityOfTheStoredLevel) {
    struct Case {
        std::vector<int> levels;
        int stored;  // -1: first launch, nothing stored
        std::vector<bool> active;
    };
    // In the second case indexes 0 and 1 both carry level 3, and just the first of them is
    // switched on. In the third no activity carries level 12, so all stay off.
    const std::vector<Case> cases = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         -1,
         {true, false, false, false, false, false, false, false, false, false}},
        {{3, 3, 4}, 3, {true, false, false}},
        {{0, 1}, 12, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored level " + std::to_string(c.stored));
        MakeWorld();
        if (c.stored >= 0) {
            PlayerPrefsManager::SetCurrentLevel(c.stored);
        }
        // Drops the pointers into the previous case's world. Entries left over in activity would
        // add flags to the comparison.
        gameplay = {};
        Open(c.levels);
        EXPECT_EQ(ActiveFlags(), c.active);
    }
}

TEST_F(Progression, CompletionUnlocksOnlyFromTheHighestOpenLevel) {
    struct Case {
        int current, unlocked, expected;
    };
    // Completing 4 with 4 open unlocks 5. Replaying 2 with 5 open changes nothing, and 9 stays 9
    // because it is the highest level that can be unlocked.
    for (const Case& c : std::vector<Case>{{4, 4, 5}, {2, 5, 5}, {9, 9, 9}}) {
        SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.unlocked));
        MakeWorld();
        PlayerPrefsManager::SetCurrentLevel(c.current);
        PlayerPrefsManager::SetUnlockedLevel(c.unlocked);
        gameplay = {};
        // One activity, whose level is the stored one, so index 0 below is the running activity in
        // each case.
        Open({c.current});
        gameplay.activity[0]->ActivityComplete();
        EXPECT_EQ(PlayerPrefsManager::UnlockedLevel(), c.expected);
    }
}

TEST_F(Progression, ALevelWithoutAMissionGoesBackToTheLevelSelection) {
    // The reward panel's Next after the last level made stores the next index; the load that
    // follows must not leave the player in a level with nothing to do.
    world().Scenes().RegisterScene("Level Selection",
                                   [](engine::Scene& scene) { scene.CreateObject("Cards"); });
    // The activities below carry levels 0 to 7, so 8 is one past the last and matches none.
    PlayerPrefsManager::SetCurrentLevel(8);
    Open({0, 1, 2, 3, 4, 5, 6, 7});
    Step();
    EXPECT_EQ(ActiveFlags(), std::vector<bool>(8, false));
    EXPECT_TRUE(log->Contains("Level 8 has no mission; back to the level selection.",
                              engine::LogLevel::Warning));
    // The two checks belong together: the selection has to replace the gameplay scene, not be
    // loaded beside it.
    EXPECT_NE(world().Scenes().GetSceneByName("Level Selection"), nullptr);
    EXPECT_EQ(world().Scenes().GetSceneByName("Game Play"), nullptr);
}

TEST_F(Progression, StoredLevelsKeepTheirBounds) {
    world();
    PlayerPrefsManager::SetUnlockedLevel(12);
    PlayerPrefsManager::SetCurrentLevel(12);
    // The same 12 is cut to 9 as unlocked level but kept as current level, which is how an index
    // past the last mission can come to be stored.
    EXPECT_EQ(world().Settings().GetInt("UnlockLevel"), 9);
    EXPECT_EQ(world().Settings().GetInt("currentlevel"), 12);
    PlayerPrefsManager::SetUnlockedLevel(-3);
    EXPECT_EQ(PlayerPrefsManager::UnlockedLevel(), -3) << "the bound is an upper one only";
}

TEST_F(Progression, SkipShowsTheRewardAndSendsCompletedBeforeSkip) {
    Open({0});
    gameplay.activities->CurrentActivityComplete();
    EXPECT_TRUE(gameplay.ui->MissionCompletePanel->activeSelf());
    EXPECT_EQ(gameplay.ui->MissionRewardTxt->text, "X100");
    EXPECT_TRUE(gameplay.ui->isInFocus());
    EXPECT_FALSE(gameplay.input->CanControl);
    EXPECT_EQ(PlayerPrefsManager::UnlockedLevel(), 1);
    const int completed = IndexOf("Level0 Activity Completed");
    const int skip = IndexOf("Level0 Skip");
    // IndexOf gives -1 for a missing entry, and any Skip entry found would be greater than that.
    // The completed entry therefore has to be shown to exist before the order is compared.
    ASSERT_GE(completed, 0);
    EXPECT_GT(skip, completed);
    EXPECT_GT(completed, IndexOf("Level0 Activity Start"));
}

TEST_F(Progression, OnInitWaitsItsDelayInGameTimeAndDeactivationCancelsIt) {
    int raised = 0;
    Open({0}, [&raised](GameplayScene& g) {
        g.activity[0]->OnInitDelayTimer = 1.0f;
        g.activity[0]->OnInit.AddPersistent([&raised] { ++raised; });
    });
    // The one second wait is used up in parts: 0.5 s here, nothing during the 2 s at scale 0, and
    // the last 0.5 s after the scale is back at 1.
    StepSeconds(0.5f);
    engine::Time::SetTimeScale(0.0f);
    StepSeconds(2.0f);
    EXPECT_EQ(raised, 0) << "game time stands still at time scale 0";
    engine::Time::SetTimeScale(1.0f);
    StepSeconds(0.5f);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(log->Count("Working"), 1);

    engine::GameObject& level = gameplay.activity[0]->gameObject();
    level.SetActive(false);
    level.SetActive(true);  // a new start sequence: start hit again, a new wait
    // Half of the new wait passes before the second deactivation. If that half were kept, the
    // event would come 0.5 s after the last activation; the full second below gives a fresh wait
    // time to end.
    StepSeconds(0.5f);
    level.SetActive(false);
    StepSeconds(2.0f);
    EXPECT_EQ(raised, 1) << "the wait of a deactivated activity never ends";
    level.SetActive(true);
    StepSeconds(1.0f);
    EXPECT_EQ(raised, 2);
    // The starts are the one in Open and the two reactivations above.
    EXPECT_EQ(log->Count("Level0 Activity Start"), 3) << "three starts, each hit written once";
}

TEST_F(Progression, ActivityLeftActiveStartsBeforeTheSelectionDeactivatesIt) {
    Open({0, 1}, [](GameplayScene& g) {
        g.activity[1]->gameObject().SetActive(true);
        engine::GameObject& marker = g.activity[1]->gameObject().scene().CreateObject("Start1");
        // The marker shows that the start of activity 1 really ran: the activity ends up inactive,
        // yet the player is found at (3, 0, 7).
        marker.transform().SetPosition({3, 0, 7});
        g.activity[1]->PlayerInitPosition = &marker.transform();
    });
    EXPECT_GE(IndexOf("Level1 Activity Start"), 0);
    EXPECT_FALSE(gameplay.activity[1]->gameObject().activeSelf());
    EXPECT_TRUE(gameplay.activity[0]->gameObject().activeSelf());
    EXPECT_EQ(gameplay.player->transform().position(), engine::Vec3(3, 0, 7));
}

TEST_F(Progression, LevelCompleteWaitsAndFailureShowsItsPanel) {
    int failed = 0;
    Open({0}, [&failed](GameplayScene& g) {
        g.activity[0]->OnFailed.AddPersistent([&failed] { ++failed; });
    });
    gameplay.activities->LevelComplete(2.0f);
    // 1.9 s is just short of the 2 s delay, and the next 0.2 s brings the total to 2.1 s, just
    // past it.
    StepSeconds(1.9f);
    EXPECT_FALSE(gameplay.ui->MissionCompletePanel->activeSelf());
    StepSeconds(0.2f);
    EXPECT_TRUE(gameplay.ui->MissionCompletePanel->activeSelf());
    EXPECT_GE(IndexOf("Level0 Skip"), 0);

    gameplay.activity[0]->ActivityFailed();
    EXPECT_TRUE(gameplay.ui->MissionFailedPanel->activeSelf());
    EXPECT_EQ(failed, 1);
}

TEST_F(Progression, VehiclesTakeTheDummysLocalValuesAndThePlayerItsWorldValues) {
    Open({0});
    engine::GameObject& parent = world().CreateObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    engine::GameObject& dummy = world().CreateObject("Dummy");
    dummy.transform().SetParent(&parent.transform(), false);
    dummy.transform().SetLocalPosition({1, 0, 2});
    dummy.transform().SetLocalEulerAngles({0, 30, 0});

    gameplay.activities->SetCarPositionAndRotation(&dummy.transform());
    gameplay.activities->SetCyclePositionAndRotation(&dummy.transform());
    gameplay.activities->SetPositionAndRotation(&dummy.transform());

    // The parent at x = 10 tells the two readings apart: the dummy's local x is 1 and its world x
    // is 10 + 1 = 11. The vehicles are placed at the local value, the player at the world value.
    EXPECT_EQ(gameplay.car->transform().position(), engine::Vec3(1, 0, 2));
    EXPECT_EQ(gameplay.cycle->transform().position(), engine::Vec3(1, 0, 2));
    EXPECT_NEAR(gameplay.car->transform().eulerAngles().y, 30.0f, 1e-3f);
    EXPECT_EQ(gameplay.player->transform().position(), engine::Vec3(11, 0, 2));
}

using LevelOnly = WorldTest;

TEST_F(LevelOnly, AnActivityInASceneWithoutTheGameplayManagersIsAnErrorNotACrash) {
    world().CreateScene("Level Only");
    engine::GameObject& start = world().CreateObject("Start");
    engine::GameObject& mission = world().CreateObject("Mission");
    // The object is inactive while the component is added, so PlayerInitPosition is set before the
    // activation below lets the activity start.
    mission.SetActive(false);
    auto& activity = mission.AddComponent<game::Activity>();
    activity.PlayerInitPosition = &start.transform();
    mission.SetActive(true);
    Step();
    EXPECT_TRUE(log->Contains("There is no game::GameManager in the loaded scenes.",
                              engine::LogLevel::Error));
    Step(5);  // and the frames go on
}

}  // namespace
