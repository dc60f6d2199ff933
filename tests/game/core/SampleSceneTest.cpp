/*
 * Plays the shipped gameplay scene from its file: the player is steered into a level's zone, and
 * the reward, unlocked level, log and analytics titles are checked, also across the reload that
 * the Next button causes. OpenGamePlay has to come first, since Find, Reward and Panel rely on the
 * loaded scene and its UI manager.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/cameras/Camera.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "game/ads/GoogleAnalytics.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/core/UIManager.h"
#include "tests/support/TestWorld.h"

namespace {

using game::PlayerPrefsManager;
using testing_support::WorldTest;

// Plays the shipped gameplay scene from its file, as the game does.
class SampleScene : public WorldTest {
protected:
    void OpenGamePlay() {
        world().scenes().LoadScene("Game Play");
        Step();
        // Waits for file reads still under way, so that the environment is in after the next step
        // however fast the disk is.
        world().scenes().FinishPendingReads();
    }
    // Searches the gameplay scene and not the environment, and needs that scene to be loaded.
    engine::GameObject* Find(const std::string& path) {
        return world().scenes().GetSceneByName("Game Play")->FindPath(path);
    }
    std::string Reward() const { return game::UIManager::Instance()->MissionRewardTxt->text; }
    bool Panel() const { return game::UIManager::Instance()->MissionCompletePanel->activeSelf(); }

    /// Steers the player with the movement axes, as a person would with the stick, towards the
    /// zone until the mission-complete panel shows; false when it has not after 20 s.
    bool WalkInto(const std::string& zonePath) {
        const engine::GameObject* zone = Find(zonePath);
        EXPECT_NE(zone, nullptr) << zonePath;
        // A fatal gtest assertion cannot be used in a function that returns a value, so the
        // missing zone is reported above and the walk given up here.
        if (zone == nullptr) {
            return false;
        }
        const engine::Vec3 target = zone->transform().position();
        const engine::Transform& player = Find("Player")->transform();
        // 20 * 60 is 1200 frames, the 20 s limit at 60 frames a second.
        for (int frame = 0; frame < 20 * 60 && !Panel(); ++frame) {
            // Taken anew in each frame, because the camera can turn while the player walks and the
            // axes are relative to its view.
            const engine::Transform& view = engine::Camera::main()->transform();
            const engine::Vec3 forward =
                engine::Normalize(engine::ProjectOnPlane(view.forward(), engine::kUp));
            // Up crossed with forward gives right in these axes: (0, 1, 0) x (0, 0, 1) = (1, 0,
            // 0).
            const engine::Vec3 right = engine::Cross(engine::kUp, forward);
            const engine::Vec3 to =
                engine::Normalize(engine::ProjectOnPlane(target - player.position(), engine::kUp));
            // Splits the direction to the zone into stick movement. A zone straight ahead gives 0
            // and 1, one directly to the right gives 1 and 0.
            engine::Input::SetAxisRaw("Horizontal", engine::Dot(to, right));
            engine::Input::SetAxisRaw("Vertical", engine::Dot(to, forward));
            Step();
        }
        // Lets go of the stick, so the steering does not carry on into the steps a test takes
        // afterwards.
        engine::Input::SetAxisRaw("Horizontal", 0.0f);
        engine::Input::SetAxisRaw("Vertical", 0.0f);
        return Panel();
    }
};

TEST_F(SampleScene, WalkingIntoTheMarkedZoneCompletesTheLevelAndUnlocksTheNext) {
    OpenGamePlay();
    EXPECT_EQ(log->Count("Walk To The Bench Activity Start"), 1);
    EXPECT_EQ(log->Count("Visit The Shop Activity Start"), 0);
    Step();
    EXPECT_NE(world().scenes().GetSceneByName("Test Environment"), nullptr);
    EXPECT_EQ(world().scenes().ActiveScene()->name(), "Test Environment");
    ASSERT_TRUE(Find("Activities/Walk To The Bench/Bench Zone")->activeInHierarchy());
    EXPECT_FALSE(Find("Activities/Visit The Shop/Shop Zone")->activeInHierarchy())
        << "only the chosen level's zone is out";

    // Standing still completes nothing.
    StepSeconds(5.0f);
    // Shows that the completion further down comes from the walk and not from time passing.
    EXPECT_FALSE(Panel());

    ASSERT_TRUE(WalkInto("Activities/Walk To The Bench/Bench Zone"));
    EXPECT_EQ(Reward(), "X100");
    EXPECT_EQ(PlayerPrefsManager::UnlockedLevel(), 1);
    EXPECT_FALSE(Find("Activities/Walk To The Bench/Bench Zone")->activeSelf())
        << "the zone goes once it has been reached, so it cannot complete the level twice";
    EXPECT_EQ(game::GoogleAnalytics::instance()->sentTitles(),
              (std::vector<std::string>{"Walk To The Bench Activity Start",
                                        "Walk To The Bench Activity Completed"}));
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

TEST_F(SampleScene, NextButtonLoadsTheFollowingLevelThroughTheLoadingPanel) {
    OpenGamePlay();
    Step();
    ASSERT_TRUE(WalkInto("Activities/Walk To The Bench/Bench Zone"));
    engine::GameObject* next = Find("HUD/MissionComplete/NextButton");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(PlayerPrefsManager::CurrentLevel(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // Two rounds of reads and frames, since a scene brought in by the first can ask for further
    // reads, as the gameplay scene does for its environment.
    world().scenes().FinishPendingReads();
    Step();
    world().scenes().FinishPendingReads();
    Step();
    EXPECT_EQ(log->Count("Visit The Shop Activity Start"), 1);
    ASSERT_TRUE(WalkInto("Activities/Visit The Shop/Shop Zone"));
    EXPECT_EQ(Reward(), "X250");
    EXPECT_EQ(PlayerPrefsManager::UnlockedLevel(), 2);
    EXPECT_EQ(log->Count("Shop visited"), 1);
    // The first level's two titles are still at the front, so the list was carried over the scene
    // load and not started again.
    EXPECT_EQ(
        game::GoogleAnalytics::instance()->sentTitles(),
        (std::vector<std::string>{
            "Walk To The Bench Activity Start", "Walk To The Bench Activity Completed",
            "Visit The Shop Activity Start", "Visit The Shop Activity Completed", "Shop visited"}))
        << "the analytics component survived the reload";
}

}  // namespace
