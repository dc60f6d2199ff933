#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/ads/GoogleAnalytics.h"
#include "game/bot/ZoneBot.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/core/UIManager.h"
#include "game/guidance/StepsManager.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

using game::PlayerPrefsManager;
using testing_support::ShippedLevelTest;

// Plays the shipped gameplay scene from its file, as the game does.
class SampleScene : public ShippedLevelTest {
protected:
    void OpenGamePlay() { OpenShippedLevel(); }
    engine::GameObject* Find(const std::string& path) {
        return world().Scenes().GetSceneByName("Game Play")->FindPath(path);
    }
    std::string Reward() const { return game::UIManager::Instance()->MissionRewardTxt->text; }
    bool Panel() const { return game::UIManager::Instance()->MissionCompletePanel->activeSelf(); }

    engine::Transform& Player() { return Find("Player")->transform(); }

    /// The loudest sample of the next tenth of a second of what the world plays.
    float Loudness() {
        std::vector<float> mix(2 * engine::AudioClip::kSampleRate / 10);
        world().System<engine::AudioSystem>().Mix(mix.data(), static_cast<int>(mix.size() / 2));
        float loudest = 0.0f;
        for (const float sample : mix) {
            loudest = std::max(loudest, std::abs(sample));
        }
        return loudest;
    }

    /// Steers the player with the movement axes towards `target`, as a person would with the
    /// stick, until `arrived` says so; false when it has not after `seconds`.
    bool Steer(engine::Vec3 target, const std::function<bool()>& arrived, float seconds) {
        bool done = arrived();
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f) && !done; ++frame) {
            game::ZoneBot::SteerTowards(Player().position(), target);
            Step();
            done = arrived();
        }
        game::ZoneBot::Release();
        return done;
    }

    /// Walks into the zone until the mission-complete panel shows.
    bool WalkInto(const std::string& zonePath) {
        const engine::GameObject* zone = Find(zonePath);
        EXPECT_NE(zone, nullptr) << zonePath;
        return zone != nullptr &&
               Steer(
                   zone->transform().position(), [this] { return Panel(); }, 20.0f);
    }

    /// Walks to within a third of a metre of `point` on the ground.
    bool WalkTo(engine::Vec3 point) {
        return Steer(
            point,
            [&] {
                const engine::Vec3 p = Player().position();
                return std::hypot(p.x - point.x, p.z - point.z) < 0.35f;
            },
            12.0f);
    }
};

TEST_F(SampleScene, WalkingIntoTheMarkedZoneCompletesTheLevelAndUnlocksTheNext) {
    OpenGamePlay();
    // The player's footsteps are heard in their own tests; here only the chime may sound.
    Find("Player")->GetComponent<game::StepsManager>()->EnableSteps(false);
    EXPECT_EQ(log->Count("Walk To The Bench Activity Start"), 1);
    EXPECT_EQ(log->Count("Visit The Shop Activity Start"), 0);
    Step();
    EXPECT_NE(world().Scenes().GetSceneByName("Town"), nullptr);
    EXPECT_EQ(world().Scenes().ActiveScene()->name(), "Town");
    ASSERT_TRUE(Find("Activities/Walk To The Bench/Bench Zone")->activeInHierarchy());
    EXPECT_FALSE(Find("Activities/Visit The Shop/Shop Zone")->activeInHierarchy())
        << "only the chosen level's zone is out";

    // Standing still completes nothing.
    StepSeconds(5.0f);
    EXPECT_FALSE(Panel());

    // Quiet until then: nothing has made a sound.
    EXPECT_EQ(Loudness(), 0.0f);
    ASSERT_TRUE(WalkInto("Activities/Walk To The Bench/Bench Zone"));
    EXPECT_GT(Loudness(), 0.05f) << "reaching the zone plays the success sound";
    EXPECT_EQ(Reward(), "X100");
    EXPECT_EQ(PlayerPrefsManager::UnlockedLevel(), 1);
    EXPECT_FALSE(Find("Activities/Walk To The Bench/Bench Zone")->activeSelf())
        << "the zone goes once it has been reached, so it cannot complete the level twice";
    EXPECT_EQ(game::GoogleAnalytics::instance()->sentTitles(),
              (std::vector<std::string>{"Walk To The Bench Activity Start",
                                        "Walk To The Bench Activity Completed"}));
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

TEST_F(SampleScene, PlayerWalksThroughTheYardGateAndTheFrontDoorIntoBothRoomsOfTheTown) {
    OpenGamePlay();
    Step();
    Player().SetPosition({19.5f, 0.0f, 8.0f});
    Step(10);
    // The street, the gate in the fence, the front door, the first room, the inner doorway and
    // the second room. Walls and fences stand in the way of any shortcut.
    const std::vector<engine::Vec3> route = {
        {19.5f, 0, 5.5f},  {19.5f, 0, 2.5f},  {19.5f, 0, -2.8f}, {19.5f, 0, -5.2f},
        {20.6f, 0, -8.0f}, {23.4f, 0, -8.0f}, {25.0f, 0, -9.5f}};
    for (const engine::Vec3& point : route) {
        ASSERT_TRUE(WalkTo(point))
            << "stuck at " << Player().position().x << ", " << Player().position().z
            << " on the way to " << point.x << ", " << point.z;
        // In front of the closed gate its action button opens it.
        if (game::ZoneBot::PressActionButton()) {
            Step(90);
        }
    }
    EXPECT_LT(Player().position().y, 0.3f) << "the player walked, it did not climb";

    // Straight at the back wall from inside the second room, the player stops at it.
    ASSERT_FALSE(WalkTo({25.0f, 0, -14.0f}));
    EXPECT_GT(Player().position().z, -12.0f + 0.2f);
}

TEST_F(SampleScene, PlayerWalksUpTheStepsAndTheRampOfTheTestEnvironment) {
    OpenTestEnvironment();
    Step();
    // Set down level at the start of the level, the player has never fallen: its ground probe
    // must still reach far enough to find each step.
    Player().SetPosition({6.0f, 0.0f, 7.5f});
    Step(10);
    ASSERT_TRUE(WalkTo({6.0f, 0, 12.0f}));
    Step(15);  // standing on the edge of the step, the body settles onto it
    EXPECT_NEAR(Player().position().y, 0.45f, 0.05f) << "on top of the third step";

    Player().SetPosition({-6.0f, 0.0f, 5.0f});
    Step(10);
    ASSERT_TRUE(WalkTo({-6.0f, 0, 12.5f}));
    EXPECT_GT(Player().position().y, 1.0f) << "up the ramp";
}

TEST_F(SampleScene, TheBotPlaysBothLevelsThroughTheirZonesAndPanels) {
    OpenGamePlay();
    game::ZoneBot bot(world());
    for (int frame = 0; frame < 60 * 60 && PlayerPrefsManager::UnlockedLevel() < 2; ++frame) {
        bot.Step(1.0f / 60.0f);
        Step();
        world().Scenes().FinishPendingReads();
    }
    EXPECT_EQ(PlayerPrefsManager::UnlockedLevel(), 2);
    EXPECT_EQ(log->Count("Walk To The Bench Activity Completed"), 1);
    EXPECT_EQ(log->Count("Visit The Shop Activity Completed"), 1);
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

TEST_F(SampleScene, NextButtonLoadsTheFollowingLevelThroughTheLoadingPanel) {
    OpenGamePlay();
    Step();
    ASSERT_TRUE(WalkInto("Activities/Walk To The Bench/Bench Zone"));
    engine::GameObject* next = Find("HUD/MissionComplete/NextButton");
    ASSERT_NE(next, nullptr);
    for (int tenth = 0; tenth < 50 && Loudness() > 0.0f; ++tenth) {
        // the success sound, heard out
    }
    ASSERT_EQ(Loudness(), 0.0f);
    ASSERT_TRUE(next->GetComponent<engine::Button>()->Click());
    EXPECT_GT(Loudness(), 0.05f) << "the button clicks";
    EXPECT_EQ(PlayerPrefsManager::CurrentLevel(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    world().Scenes().FinishPendingReads();
    Step();
    world().Scenes().FinishPendingReads();
    Step();
    EXPECT_EQ(log->Count("Visit The Shop Activity Start"), 1);
    // Over the zebra crossing first: only then is the shop the mark.
    engine::GameObject* shop = Find("Activities/Visit The Shop/Shop Zone");
    ASSERT_FALSE(shop->activeSelf());
    ASSERT_TRUE(Steer(
        Find("Activities/Visit The Shop/Crossing Zone")->transform().position(),
        [&] { return shop->activeSelf(); }, 20.0f));
    EXPECT_FALSE(Panel());
    ASSERT_TRUE(WalkInto("Activities/Visit The Shop/Shop Zone"));
    EXPECT_EQ(Reward(), "X250");
    EXPECT_EQ(PlayerPrefsManager::UnlockedLevel(), 2);
    EXPECT_EQ(log->Count("Shop visited"), 1);
    EXPECT_EQ(
        game::GoogleAnalytics::instance()->sentTitles(),
        (std::vector<std::string>{
            "Walk To The Bench Activity Start", "Walk To The Bench Activity Completed",
            "Visit The Shop Activity Start", "Visit The Shop Activity Completed", "Shop visited"}))
        << "the analytics component survived the reload";
}

}  // namespace
