/*
 * Lets the bot play the ride level and watches it through the map's target, the HUD clock, the
 * mission panels and the log. One test plays it straight through, one gets off halfway and back
 * on, and one stops pedalling until the time is up. Play moves bot and world together, while a
 * bare Step or StepSeconds leaves the bot idle, which is how the tests hold the player still to
 * look at a state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavigationOverlay.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/bot/ZoneBot.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/core/UIManager.h"
#include "game/guidance/PathManager.h"
#include "game/props/Player_Refrences.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

using game::PlayerPrefsManager;
using testing_support::ShippedLevelTest;

constexpr int kRideLevel = 5;
const char* const kCompleted = "Ride Round The Yard Activity Completed";
// Ends in a slash, so that the path of an object below the activity can be appended directly.
const std::string kRide = "Activities/Ride Round The Yard/";

// Plays level 5 of the shipped gameplay scene: on foot to the bicycle, then round the yard
// through the checkpoints.
class RideRoundTheYard : public ShippedLevelTest {
protected:
    void Open() { OpenShippedLevel(kRideLevel); }
    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* found = world().Scenes().GetSceneByName("Game Play")->FindPath(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    bool Done() const { return game::UIManager::Instance()->MissionCompletePanel->activeSelf(); }
    // The bot plays one frame.
    void Play() {
        // The bot acts first, so that its input is there for the world's step of the same frame.
        bot.Step(1.0f / 60.0f);
        Step();
        world().Scenes().FinishPendingReads();
    }
    // The map's target, by name; empty when it has none.
    static std::string MapTarget() {
        // A null target becomes an empty name, which the tests take to mean that there is nowhere
        // to go.
        const engine::Transform* target = engine::NavigationOverlay::Instance()->target.Get();
        return target != nullptr ? target->gameObject().name() : "";
    }
    // Initialised after the base class has been constructed, so world() can already be called
    // here.
    game::ZoneBot bot{world()};
};

TEST_F(RideRoundTheYard, EveryStepOfTheRideIsTheMapsTargetInTurn) {
    Open();
    std::vector<std::string> targets;
    // Ends at completion or after 7200 frames, whichever comes first; the assertion after the loop
    // tells the two apart.
    for (int frame = 0; frame < 60 * 120 && !Done(); ++frame) {
        Play();
        const std::string target = MapTarget();
        // Records changes only: "Bicycle Spot" on two frames, then no target, then "Checkpoint 1"
        // gives two entries. A target that came back after another would be added again and break
        // the comparison below.
        if (!target.empty() && (targets.empty() || targets.back() != target)) {
            targets.push_back(target);
        }
    }
    ASSERT_TRUE(Done());
    EXPECT_EQ(targets, (std::vector<std::string>{"Bicycle Spot", "Checkpoint 1", "Checkpoint 2",
                                                 "Checkpoint 3", "Checkpoint 4"}));
    EXPECT_EQ(log->Count(kCompleted), 1);
    EXPECT_FALSE(Find("HUD/Ride Timer").activeSelf()) << "the clock goes with the last ring";
    // Waits in terms of the constant, so the check keeps its distance if kSearchFrames changes.
    Step(game::Player_Refrences::kSearchFrames + 1);
    EXPECT_EQ(MapTarget(), "") << "nothing is left to ride to";
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty())
        << log->Texts(engine::LogLevel::Error).front();
}

TEST_F(RideRoundTheYard, OnFootMidRideTheBicycleIsTheTargetAndTheRideGoesOnFromThere) {
    Open();
    engine::GameObject& checkpoint2 = Find(kRide + "Ride/Checkpoints/Checkpoint 2");
    // The second checkpoint turning active is the sign that the first has been passed.
    for (int frame = 0; frame < 60 * 60 && !checkpoint2.activeInHierarchy(); ++frame) {
        Play();
    }
    ASSERT_TRUE(checkpoint2.activeInHierarchy()) << "the bot rode through the first checkpoint";
    ASSERT_TRUE(Find("HUD/Cycle Controls/Get Off").GetComponent<engine::Button>()->Click());
    // Steps the world without the bot, which might otherwise head back to the bicycle before the
    // checks.
    Step(game::Player_Refrences::kSearchFrames + 2);

    ASSERT_TRUE(Find("Player").activeSelf()) << "on foot";
    EXPECT_FALSE(checkpoint2.activeInHierarchy()) << "a checkpoint answers only to the bicycle";
    const engine::Transform* target = engine::NavigationOverlay::Instance()->target.Get();
    ASSERT_NE(target, nullptr);
    const engine::Vec3 bicycle = Find("Bicycle Stand/Stand-in").transform().position();
    EXPECT_LT(game::ZoneBot::GroundDistance(target->position(), bicycle), 0.5f)
        << "the map leads back to the bicycle, not to " << target->gameObject().name();
    const game::PathManager& guide = *game::PathManager::Instance();
    ASSERT_FALSE(guide.pathtargets.empty());
    // Compares addresses: the map and the guide line have to share the very same transform, not
    // just the same place.
    EXPECT_EQ(&guide.pathtargets.front()->transform(), target) << "and so does the guide line";

    // Back on the bicycle, the ride goes on at the checkpoint it had reached.
    engine::Button& action = *game::GameManager::Instance()->ActionBtn;
    ASSERT_TRUE(action.gameObject().activeInHierarchy()) << "the player got off beside it";
    ASSERT_TRUE(action.Click());
    Step(game::Player_Refrences::kSearchFrames + 2);
    EXPECT_TRUE(Find("Bicycle").activeSelf());
    EXPECT_EQ(MapTarget(), "Checkpoint 2");
    // The bot takes over again from the second checkpoint; the completion must be logged once in
    // spite of the break.
    for (int frame = 0; frame < 60 * 120 && !Done(); ++frame) {
        Play();
    }
    EXPECT_EQ(log->Count(kCompleted), 1);
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty())
        << log->Texts(engine::LogLevel::Error).front();
}

TEST_F(RideRoundTheYard, TheClockStartsOnTheBicycleAndFailsTheRideWhenItRunsOut) {
    Open();
    engine::GameObject& timer = Find("HUD/Ride Timer");
    EXPECT_FALSE(timer.activeSelf()) << "no clock on foot";
    // The clock is the sign that the bot has got on, since it is hidden on foot.
    for (int frame = 0; frame < 60 * 60 && !timer.activeSelf(); ++frame) {
        Play();
    }
    ASSERT_TRUE(timer.activeSelf()) << "the bot got on and rode off";
    // The rider stops pedalling: the seconds count down on the HUD, and when none are left the
    // mission fails.
    game::ZoneBot::Release();
    const engine::Text& seconds = *Find("HUD/Ride Timer/Seconds").GetComponent<engine::Text>();
    // The text has to begin with a number, as stoi throws otherwise.
    const int shown = std::stoi(seconds.text);
    StepSeconds(10.0f);
    // The display holds whole seconds, so one either way is allowed: from 90, anything from 79 to
    // 81 passes.
    EXPECT_NEAR(std::stoi(seconds.text), shown - 10, 1);
    // Ten seconds have gone already, so waiting the full reading again goes about ten seconds past
    // the end.
    StepSeconds(static_cast<float>(shown));
    ASSERT_TRUE(game::UIManager::Instance()->MissionFailedPanel->activeSelf());
    EXPECT_FALSE(timer.activeSelf());
    // The rings hang below "Ride", so switching that one object off takes them all away.
    EXPECT_FALSE(Find(kRide + "Ride").activeSelf()) << "no ring is left to ride through";
    EXPECT_EQ(log->Count(kCompleted), 0);
    EXPECT_EQ(PlayerPrefsManager::UnlockedLevel(), 0) << "a failed ride unlocks nothing";
}

}  // namespace
