/*
 * Plays the driving level in the shipped gameplay scene, once from start to finish with the bot
 * and then in parts that each test one rule: the parking bay, the clock, the failure panel, and
 * getting out and back in. Most of the shorter tests open the level, let the bot get the player
 * into the car and take over from there with direct input, placed objects or button clicks.
 * Progress is read from which objects are active, from the map target and the guide line, and from
 * counted log messages. Waits are given in frames, with 60 to the second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavigationOverlay.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/KeyboardMouse.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Text.h"
#include "engine/vehicles/CarController.h"
#include "game/bot/ZoneBot.h"
#include "game/core/GameManager.h"
#include "game/core/Mission_Brief.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/core/UIManager.h"
#include "game/guidance/PathManager.h"
#include "game/props/Player_Refrences.h"
#include "game/vehicles/ParkingBay.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

using game::PlayerPrefsManager;
using testing_support::ShippedLevelTest;

constexpr const char* kRoute = "Activities/Drive To The Shop/Route/";
// Listed in driving order, since the full run uses its step counter as an index into this list.
const std::vector<std::string> kSteps = {"Checkpoint 1", "Checkpoint 2", "Checkpoint 3",
                                         "Checkpoint 4", "Car Park Zone"};

// Plays level 4 of the shipped gameplay scene: on foot to the car, in, round the road loop
// through the four rings at its corners, and parked in the bay at the shop.
class DriveToTheShop : public ShippedLevelTest {
protected:
    void Open() { OpenShippedLevel(4); }
    engine::GameObject* Find(const std::string& path) {
        return world().Scenes().GetSceneByName("Game Play")->FindPath(path);
    }
    // The bot walks the player to the car and gets in; whether it did.
    bool GetIn() {
        const engine::GameObject& car = *Find("Player Car");
        game::ZoneBot bot(world());
        // Gives up after 1200 frames, 20 seconds, so a bot that gets stuck makes the caller's
        // assertion fail instead of hanging the test. If the player is already in the car, the
        // loop does not run at all.
        for (int frame = 0; frame < 60 * 20 && !car.activeSelf(); ++frame) {
            bot.Step(1.0f / 60.0f);
            Step();
        }
        return car.activeSelf();
    }
    // Full throttle for 1.5 s, then the car rolls to a stop; where it stands.
    engine::Vec3 DriveOff() {
        engine::Input::SetAxisRaw("Vertical", 1.0f);
        Step(90);
        // The axis keeps its value until it is set again, so it has to go back to 0 before the 180
        // frames of rolling out.
        engine::Input::SetAxisRaw("Vertical", 0.0f);
        Step(180);
        return Find("Player Car")->transform().position();
    }
};

TEST_F(DriveToTheShop, TheBotDrivesRoundTheLoopStepByStepAndParksInTheBay) {
    Open();
    engine::GameObject& car = *Find("Player Car");
    engine::GameObject& player = *Find("Player");
    const engine::NavigationOverlay& map = *engine::NavigationOverlay::Instance();
    // A reference to the live text component, so brief.text in the loop is what the HUD shows in
    // that frame.
    const engine::Text& brief = *game::Mission_Brief::Instance()->MissionText;
    const engine::GameObject& timer = *Find("HUD/Ride Timer");
    const game::PathManager& guide = *game::PathManager::Instance();
    game::ZoneBot bot(world());
    bool drove = false;
    size_t step = 0;
    std::vector<size_t> guided;  // the steps the guide line was drawn to, in order  // the step of
                                 // the route the bot is on
    std::vector<std::string> briefs = {brief.text};
    // The limit is 7200 frames, two minutes of play including the walk to the car.
    for (int frame = 0;
         frame < 60 * 120 && !game::UIManager::Instance()->MissionCompletePanel->activeSelf();
         ++frame) {
        bot.Step(1.0f / 60.0f);
        Step();
        world().Scenes().FinishPendingReads();
        if (briefs.back() != brief.text) {
            briefs.push_back(brief.text);
        }
        // The checks below describe driving, so frames on foot are skipped. The brief is sampled
        // above this line because it also changes on foot.
        if (!car.activeSelf()) {
            continue;
        }
        drove = true;
        EXPECT_FALSE(player.activeSelf());
        EXPECT_TRUE(timer.activeSelf()) << "the clock shows while driving";
        // The step advances when the next object of the route turns active, by one per frame at
        // most. The bound keeps step + 1 inside the list: at step 4, the bay, nothing follows and
        // the counter stays.
        if (step + 1 < kSteps.size() && Find(kRoute + kSteps[step + 1])->activeSelf()) {
            EXPECT_FALSE(Find(kRoute + kSteps[step])->activeSelf()) << "one ring at a time";
            ++step;
        }
        // A step is noted once, and just when the line has corners and leads to the object of the
        // current step. A line that still leads to the previous ring is ignored until it is
        // redrawn.
        if (!guide.pathtargets.empty() && !guide.corners.empty() &&
            &guide.pathtargets.front()->gameObject() == Find(kRoute + kSteps[step]) &&
            (guided.empty() || guided.back() != step)) {
            guided.push_back(step);
        }
        // Sampled twice a second, and frames without a target are passed over.
        if (frame % 30 == 0 && map.target.Get() != nullptr) {
            EXPECT_EQ(map.target.Get(), &Find(kRoute + kSteps[step])->transform())
                << "the map shows step " << step;
        }
    }
    EXPECT_TRUE(drove);
    EXPECT_EQ(step, kSteps.size() - 1) << "every ring in order, then the bay";
    // Needs all five indices in order, so a step that was driven without a guide line to it fails
    // here even if the ring itself counted.
    EXPECT_EQ(guided, (std::vector<size_t>{0, 1, 2, 3, 4})) << "the guide line led to each";
    EXPECT_EQ(log->Count("Drive To The Shop Activity Completed"), 1);
    EXPECT_EQ(log->Count("Drove to the shop"), 1);
    // The brief says what to do at the start, in the car, after each ring and in the bay.
    EXPECT_GE(briefs.size(), kSteps.size() + 2) << "the brief changed with every step";
    EXPECT_FALSE(timer.activeSelf()) << "the clock goes when the car is parked";
    EXPECT_TRUE(player.activeSelf()) << "out of the car at the end";
    EXPECT_FALSE(car.activeSelf());
    EXPECT_TRUE(Find("Parked Car")->activeSelf()) << "the car stays where it was left";
    // The car object is inactive by now, but its collider can still be asked for and tested
    // against the bay.
    const auto* body = car.GetComponent<engine::BoxCollider>();
    EXPECT_TRUE(Find(kRoute + std::string("Car Park Zone"))
                    ->GetComponent<game::ParkingBay>()
                    ->Contains(*body))
        << "parked between the bay's lines";
    EXPECT_FALSE(game::UIManager::Instance()->MissionFailedPanel->activeSelf());
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty())
        << log->Texts(engine::LogLevel::Error).front();
}

TEST_F(DriveToTheShop, TheBayCountsOnlyACarThatStandsBetweenItsLines) {
    Open();
    engine::GameObject& car = *Find("Player Car");
    ASSERT_TRUE(GetIn()) << "the bot got in";
    // As after the last ring: the bay is the step left.
    Find(kRoute + std::string("Checkpoint 1"))->SetActive(false);
    engine::GameObject& bay = *Find(kRoute + std::string("Car Park Zone"));
    bay.SetActive(true);
    // Raised by 0.45 so that the car is set down above the bay's origin and not at it.
    const engine::Vec3 centre = bay.transform().position() + engine::Vec3(0.0f, 0.45f, 0.0f);
    auto& body = car.RequireComponent<engine::Rigidbody>();
    struct Case {
        const char* what;
        engine::Vec3 offset;
        float yaw;
        float speed;
    };
    // Each case spoils one condition and keeps the others right: speed, position across the bay,
    // position along it, or heading. A case that completes the mission therefore names the
    // condition that is not enforced. The offsets are added along the world's axes.
    for (const Case& c : {Case{"rolling through at 5 m/s", {0, 0, 0}, 0, 5.0f},
                          Case{"standing across a line", {1.0f, 0, 0}, 0, 0.0f},
                          Case{"standing past the end line", {0, 0, 1.5f}, 0, 0.0f},
                          Case{"standing crooked", {0, 0, 0}, 30, 0.0f}}) {
        car.transform().SetPositionAndRotation(centre + c.offset,
                                               engine::AngleAxis(c.yaw, engine::kUp));
        // Set after the turn, because it follows the car's new forward direction. For the standing
        // cases it is zero, which also removes the speed left by the rolling case.
        body.SetVelocity(car.transform().forward() * c.speed);
        Step(2);
        EXPECT_EQ(log->Count("Drive To The Shop Activity Completed"), 0) << c.what;
    }
    // The same spot with no offset, turn or speed, so all the conditions hold together. It gets 20
    // steps where the cases above got 2.
    car.transform().SetPositionAndRotation(centre, engine::kQuatIdentity);
    body.SetVelocity(engine::Vec3(0.0f));
    Step(20);
    EXPECT_EQ(log->Count("Drive To The Shop Activity Completed"), 1) << "standing inside";
    EXPECT_FALSE(car.activeSelf()) << "and the player got out";
}

TEST_F(DriveToTheShop, WhenTheClockRunsOutTheMissionFails) {
    Open();
    ASSERT_TRUE(GetIn()) << "the bot got in";
    const engine::GameObject& timer = *Find("HUD/Ride Timer");
    const engine::Text& seconds = *Find("HUD/Ride Timer/Seconds")->GetComponent<engine::Text>();
    ASSERT_TRUE(timer.activeSelf()) << "getting in starts the clock";
    // 600 frames are 10 seconds, so 120 has to read 110 here.
    Step(60 * 10);
    EXPECT_EQ(seconds.text, "110") << "it counts down from two minutes";

    // Getting out and back in does not start it again.
    ASSERT_TRUE(Find("HUD/Car Controls/Get Out")->GetComponent<engine::Button>()->Click());
    Step(game::Player_Refrences::kSearchFrames + 2);
    ASSERT_TRUE(GetIn());
    Step(60);
    const int left = std::stoi(seconds.text);
    // A clock started anew would read close to 120 again. The lower bound of 100 allows for the
    // time spent getting out, walking back and the extra second.
    EXPECT_LT(left, 110) << "the same clock goes on";
    EXPECT_GT(left, 100);

    // The wait is worked out from the reading: with 105 left, 104 seconds pass and about one
    // remains, so the mission must still be open. Two more seconds then take the clock past zero.
    Step(60 * (left - 1));
    EXPECT_FALSE(game::UIManager::Instance()->MissionFailedPanel->activeSelf()) << "not yet";
    Step(60 * 2);
    EXPECT_TRUE(game::UIManager::Instance()->MissionFailedPanel->activeSelf());
    EXPECT_FALSE(timer.activeSelf());
    EXPECT_FALSE(Find("Activities/Drive To The Shop/Route")->activeSelf()) << "no ring is left";
    EXPECT_EQ(log->Count("Drive To The Shop ran out of time"), 1);
    EXPECT_EQ(log->Count("Drive To The Shop Activity Completed"), 0);
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty())
        << log->Texts(engine::LogLevel::Error).front();
}

TEST_F(DriveToTheShop, UnderTheFailurePanelHeldKeysNoLongerDriveTheCar) {
    Open();
    ASSERT_TRUE(GetIn()) << "the bot got in";
    // The bot's controls are let go first, so that the speed measured below comes from the key.
    game::ZoneBot::Release();
    const auto& car = *Find("Player Car")->GetComponent<engine::CarController>();
    engine::KeyboardMouse keys;
    keys.Follow(world());
    keys.OnKey(engine::GameKey::Up, true);
    Step(60);
    ASSERT_GT(car.ForwardSpeed(), 1.0f) << "the key drives the car while the HUD is up";

    // Fails the mission directly instead of waiting for the clock. Up is still held at this point,
    // and the three seconds that follow let the car roll to a stop under the panel.
    game::UIManager::Instance()->MissionFailed();
    Step(60 * 3);
    // Covers a second way to drive on: a key that was held when the panel came up may be ignored
    // while a fresh press still gets through.
    keys.OnKey(engine::GameKey::Up, false);
    keys.OnKey(engine::GameKey::Up, true);  // pressed anew under the panel
    keys.OnKey(engine::GameKey::Left, true);
    // Taken after the rollout, so any movement from here on would come from the keys pressed under
    // the panel.
    const engine::Vec3 stopped = car.transform().position();
    Step(60 * 2);
    EXPECT_LT(std::abs(car.ForwardSpeed()), 0.2f);
    EXPECT_LT(engine::Length(car.transform().position() - stopped), 0.1f)
        << "the car stays where it rolled to a stop";
    EXPECT_NEAR(car.SteerAngle(), 0.0f, 0.5f);
}

TEST_F(DriveToTheShop, GetOutLeavesTheCarWhereItStandsAndThePlayerByItsDoor) {
    Open();
    engine::GameObject& car = *Find("Player Car");
    engine::GameObject& player = *Find("Player");
    ASSERT_TRUE(GetIn()) << "the bot got in";
    const engine::Vec3 stopped = DriveOff();
    // Shows that the parked car's object is still at its old place, more than 3 away. Finding it
    // within 0.05 of the stopping point later proves that getting out moved it.
    ASSERT_GT(engine::Distance(stopped, Find("Parked Car")->transform().position()), 3.0f)
        << "it has driven off";

    // Gets out through the keyboard shortcut; other tests here click the Get Out button itself.
    ASSERT_TRUE(world().System<engine::PointerInput>().PressShortcut("Submit"));
    Step();
    EXPECT_FALSE(car.activeSelf());
    EXPECT_TRUE(player.activeSelf());
    EXPECT_FALSE(Find("HUD/Car Controls")->activeSelf());
    EXPECT_TRUE(Find("HUD/Controls")->activeSelf());
    const engine::GameObject& parked = *Find("Parked Car");
    EXPECT_TRUE(parked.activeSelf());
    EXPECT_LT(engine::Distance(parked.transform().position(), stopped), 0.05f);
    const float fromCar = engine::Distance(player.transform().position(), stopped);
    EXPECT_GT(fromCar, 1.0f) << "beside the car, not inside it";
    EXPECT_LT(fromCar, 2.5f);
}

TEST_F(DriveToTheShop, OnFootMidRoadTheCarIsTheTargetAndTakesThePlayerBackIn) {
    Open();
    engine::GameObject& car = *Find("Player Car");
    ASSERT_TRUE(GetIn()) << "the bot got in";
    engine::NavigationOverlay& map = *engine::NavigationOverlay::Instance();
    const engine::GameObject& ring = *Find(kRoute + std::string("Checkpoint 1"));
    // The map target is not expected to be right at once after getting in, so the test waits for
    // the search interval first.
    Step(game::Player_Refrences::kSearchFrames);
    ASSERT_EQ(map.target.Get(), &ring.transform()) << "driving, the map shows the first ring";

    const engine::Vec3 stopped = DriveOff();
    ASSERT_GT(engine::Distance(stopped, Find("Parked Car")->transform().position()), 3.0f);
    // The ring has to be well away from the car, or the distance check on the map target below
    // could not tell one from the other.
    ASSERT_GT(engine::Distance(stopped, ring.transform().position()), 10.0f) << "mid-road";
    ASSERT_TRUE(Find("HUD/Car Controls/Get Out")->GetComponent<engine::Button>()->Click());
    Step(game::Player_Refrences::kSearchFrames + 2);

    engine::Button& action = *game::GameManager::Instance()->ActionBtn;
    EXPECT_TRUE(action.gameObject().activeInHierarchy()) << "the action button shows by the car";
    const engine::Transform* target = map.target.Get();
    ASSERT_NE(target, nullptr) << "on foot, the map has a target";
    EXPECT_NE(target, &ring.transform()) << "not the ring, which answers only to the car";
    // Measured against the stopping point and not the car object, because the target may be a
    // place beside the car.
    EXPECT_LT(game::ZoneBot::GroundDistance(target->position(), stopped), 2.5f)
        << "the map leads to the car";
    const game::PathManager& guide = *game::PathManager::Instance();
    ASSERT_FALSE(guide.pathtargets.empty()) << "the guide line was drawn";
    // The map and the guide line are separate, so they are compared by identity: both must hold
    // the same transform. The last corner then shows that the drawn line really reaches it.
    EXPECT_EQ(&guide.pathtargets.front()->transform(), target) << "to the same place";
    ASSERT_FALSE(guide.corners.empty());
    EXPECT_LT(game::ZoneBot::GroundDistance(guide.corners.back(), target->position()), 0.5f);

    // Along the car's side the button stays; walking off hides it, and coming back shows it.
    engine::Transform& player = Find("Player")->transform();
    // Where getting out put the player; the moves below start from this place, so they hold
    // wherever the car stopped.
    const engine::Vec3 door = player.position();
    player.SetPosition(door + car.transform().forward());
    Step(5);
    EXPECT_TRUE(action.gameObject().activeInHierarchy()) << "still by the driver's door";
    // Four units along the world's x axis, whichever way the car faces, which must be out of the
    // button's reach.
    player.SetPosition(door + engine::Vec3(-4.0f, 0.0f, 0.0f));
    Step(5);
    EXPECT_FALSE(action.gameObject().activeInHierarchy());
    player.SetPosition(door);
    Step(5);
    ASSERT_TRUE(action.gameObject().activeInHierarchy());
    ASSERT_TRUE(action.Click());
    Step(game::Player_Refrences::kSearchFrames + 2);
    EXPECT_TRUE(car.activeSelf()) << "back in where the car stands";
    // Compared with the stopping point, since a car put back at its starting place would be more
    // than 3 away.
    EXPECT_LT(engine::Distance(car.transform().position(), stopped), 0.5f);
    EXPECT_EQ(map.target.Get(), &ring.transform()) << "and the map shows the ring again";
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty())
        << log->Texts(engine::LogLevel::Error).front();
}

}  // namespace
