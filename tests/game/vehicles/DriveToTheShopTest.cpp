/*
 * Plays level 4 of the real gameplay scene from start to finish, with a bot supplying the player's
 * actions. Each frame the bot acts first and the world steps after it, while the tests watch which
 * of player, driven car and parked car is active. One test lets the bot finish the level; the
 * other takes over once it is in the car and gets out on the road.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/RatingPopup.h"
#include "engine/ui/PointerInput.h"
#include "engine/vehicles/CarController.h"
#include "game/bot/ZoneBot.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/core/UIManager.h"
#include "tests/support/TestWorld.h"

namespace {

using game::PlayerPrefsManager;
using testing_support::WorldTest;

// Plays level 4 of the shipped gameplay scene with the bot: on foot to the car, in, down the road
// and out at the shop.
class DriveToTheShop : public WorldTest {
protected:
    void Open() {
        engine::SceneManager& scenes = world().Scenes();
        // Set before the load so that the scene starts with this level.
        PlayerPrefsManager::SetCurrentLevel(4);
        scenes.LoadScene("Game Play");
        Step();
        scenes.FinishPendingReads();
    }
    engine::GameObject* Find(const std::string& path) {
        // Also finds inactive objects: the tests look up "Player Car" while it is still hidden.
        return world().Scenes().GetSceneByName("Game Play")->FindPath(path);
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
            // Remembered here because the car is hidden again by the time the loop ends.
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
    // The streamed text is evaluated only when the check fails, so front() isn't called on an
    // empty list.
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty())
        << log->Texts(engine::LogLevel::Error).front();
}

TEST_F(DriveToTheShop, GetOutLeavesTheCarWhereItStandsAndThePlayerByItsDoor) {
    Open();
    engine::GameObject& car = *Find("Player Car");
    engine::GameObject& player = *Find("Player");
    game::ZoneBot bot(world());
    for (int frame = 0; frame < 60 * 20 && !car.activeSelf(); ++frame) {
        bot.Step(1.0f / 60.0f);
        Step();
    }
    ASSERT_TRUE(car.activeSelf()) << "the bot got in";
    // The bot is no longer stepped, so the test holds the axis itself: 90 steps of driving, then
    // 180 without input to roll to a stop.
    engine::Input::SetAxisRaw("Vertical", 1.0f);
    Step(90);
    engine::Input::SetAxisRaw("Vertical", 0.0f);
    Step(180);
    // Read before getting out, since the parked car is then expected within 5 cm of this point.
    const engine::Vec3 stopped = car.transform().position();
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

}  // namespace
