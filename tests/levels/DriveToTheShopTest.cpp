#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavigationOverlay.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/RatingPopup.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "engine/vehicles/CarController.h"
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

// Plays level 4 of the shipped gameplay scene with the bot: on foot to the car, in, down the road
// and out at the shop.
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
        engine::Input::SetAxisRaw("Vertical", 0.0f);
        Step(180);
        return Find("Player Car")->transform().position();
    }
};

TEST_F(DriveToTheShop, TheBotWalksToTheCarDrivesToTheShopAndEndsTheLevelOnFoot) {
    Open();
    engine::GameObject& car = *Find("Player Car");
    engine::GameObject& player = *Find("Player");
    game::ZoneBot bot(world());
    bool drove = false;
    for (int frame = 0;
         frame < 60 * 90 && !game::UIManager::Instance()->MissionCompletePanel->activeSelf();
         ++frame) {
        bot.Step(1.0f / 60.0f);
        Step();
        world().Scenes().FinishPendingReads();
        if (car.activeSelf()) {
            drove = true;
            EXPECT_FALSE(player.activeSelf());
        }
    }
    EXPECT_TRUE(drove);
    EXPECT_EQ(log->Count("Drive To The Shop Activity Completed"), 1);
    EXPECT_TRUE(player.activeSelf()) << "out of the car at the end";
    EXPECT_FALSE(car.activeSelf());
    EXPECT_TRUE(Find("Parked Car")->activeSelf()) << "the car stays where it was left";
    EXPECT_LT(engine::Distance(
                  Find("Parked Car")->transform().position(),
                  Find("Activities/Drive To The Shop/Car Park Zone")->transform().position()),
              5.0f)
        << "parked in the bay";
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty())
        << log->Texts(engine::LogLevel::Error).front();
}

TEST_F(DriveToTheShop, GetOutLeavesTheCarWhereItStandsAndThePlayerByItsDoor) {
    Open();
    engine::GameObject& car = *Find("Player Car");
    engine::GameObject& player = *Find("Player");
    ASSERT_TRUE(GetIn()) << "the bot got in";
    const engine::Vec3 stopped = DriveOff();
    ASSERT_GT(engine::Distance(stopped, Find("Parked Car")->transform().position()), 3.0f)
        << "it has driven off";

    // The rating pop-up offered at start covers "Get Out" until it is answered.
    world().System<engine::RatingPopup>().Press(engine::RatingResult::Remind);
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
    const engine::GameObject& bay = *Find("Activities/Drive To The Shop/Car Park Zone");
    Step(game::Player_Refrences::kSearchFrames);
    ASSERT_EQ(map.target.Get(), &bay.transform()) << "driving, the map shows the bay";

    const engine::Vec3 stopped = DriveOff();
    ASSERT_GT(engine::Distance(stopped, Find("Parked Car")->transform().position()), 3.0f);
    ASSERT_GT(engine::Distance(stopped, bay.transform().position()), 10.0f) << "mid-road";
    ASSERT_TRUE(Find("HUD/Car Controls/Get Out")->GetComponent<engine::Button>()->Click());
    Step(game::Player_Refrences::kSearchFrames + 2);

    engine::Button& action = *game::GameManager::Instance()->ActionBtn;
    EXPECT_TRUE(action.gameObject().activeInHierarchy()) << "the action button shows by the car";
    const engine::Transform* target = map.target.Get();
    ASSERT_NE(target, nullptr) << "on foot, the map has a target";
    EXPECT_NE(target, &bay.transform()) << "not the bay, which answers only to the car";
    EXPECT_LT(game::ZoneBot::GroundDistance(target->position(), stopped), 2.5f)
        << "the map leads to the car";
    const game::PathManager& guide = *game::PathManager::Instance();
    ASSERT_FALSE(guide.pathtargets.empty()) << "the guide line was drawn";
    EXPECT_EQ(&guide.pathtargets.front()->transform(), target) << "to the same place";
    ASSERT_FALSE(guide.corners.empty());
    EXPECT_LT(game::ZoneBot::GroundDistance(guide.corners.back(), target->position()), 0.5f);

    // Along the car's side the button stays; walking off hides it, and coming back shows it.
    engine::Transform& player = Find("Player")->transform();
    const engine::Vec3 door = player.position();
    player.SetPosition(door + car.transform().forward());
    Step(5);
    EXPECT_TRUE(action.gameObject().activeInHierarchy()) << "still by the driver's door";
    player.SetPosition(door + engine::Vec3(-4.0f, 0.0f, 0.0f));
    Step(5);
    EXPECT_FALSE(action.gameObject().activeInHierarchy());
    player.SetPosition(door);
    Step(5);
    ASSERT_TRUE(action.gameObject().activeInHierarchy());
    ASSERT_TRUE(action.Click());
    Step(game::Player_Refrences::kSearchFrames + 2);
    EXPECT_TRUE(car.activeSelf()) << "back in where the car stands";
    EXPECT_LT(engine::Distance(car.transform().position(), stopped), 0.5f);
    EXPECT_EQ(map.target.Get(), &bay.transform()) << "and the map shows the bay again";
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty())
        << log->Texts(engine::LogLevel::Error).front();
}

}  // namespace
