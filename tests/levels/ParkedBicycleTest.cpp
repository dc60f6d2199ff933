#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/cameras/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/bot/ZoneBot.h"
#include "game/core/GameManager.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec3;
using testing_support::ShippedLevelTest;

float GroundDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The shipped gameplay scene: the bicycle parked by the yard, got on through its zone and the
// action button, ridden with the axes and left with "Get Off".
class ParkedBicycle : public ShippedLevelTest {
protected:
    void SetUp() override { OpenShippedLevel(std::nullopt, 1); }
    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* found = world().Scenes().GetSceneByName("Game Play")->FindPath(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    engine::Button& ActionButton() { return *game::GameManager::Instance()->ActionBtn; }
    // Walks the player up to the stand-in until the action button shows.
    bool WalkToTheBicycle() {
        // Tries for at most 1200 steps. The button is tested before steering, so a player already
        // in the zone does not move at all.
        const Vec3 bike = Find("Bicycle Stand/Stand-in").transform().position();
        engine::Transform& player = Find("Player").transform();
        for (int frame = 0; frame < 60 * 20; ++frame) {
            if (ActionButton().gameObject().activeInHierarchy()) {
                game::ZoneBot::Release();
                return true;
            }
            // Steers for the next corner on the way to the bicycle instead of straight at it;
            // route is a member, so the same path object is passed in on every frame.
            game::ZoneBot::SteerTowards(player.position(),
                                        game::ZoneBot::NextCorner(player.position(), bike, route));
            Step();
        }
        return false;
    }
    engine::NavMeshPath route;
};

TEST_F(ParkedBicycle, GettingOnRidingAndGettingOffLeavesTheBicycleWhereItWasRidden) {
    engine::GameObject& bicycle = Find("Bicycle");
    engine::GameObject& standIn = Find("Bicycle Stand/Stand-in");
    engine::GameObject& player = Find("Player");
    const engine::VirtualCamera& camera = *game::GameManager::Instance()->Camera;
    EXPECT_FALSE(bicycle.activeSelf()) << "the game starts on foot";
    EXPECT_FALSE(Find("HUD/Cycle Controls").activeSelf());
    // Starts the player 5 units away over the ground (3 and 4 along the axes), so the zone has to
    // be reached by walking.
    player.transform().SetPosition(standIn.transform().position() + Vec3(-3.0f, 0.0f, 4.0f));
    ASSERT_TRUE(WalkToTheBicycle());

    ASSERT_TRUE(ActionButton().Click());
    Step();
    EXPECT_TRUE(bicycle.activeSelf());
    EXPECT_FALSE(standIn.activeSelf()) << "the stand-in makes way for the ridden bicycle";
    EXPECT_FALSE(player.activeSelf());
    EXPECT_TRUE(Find("HUD/Cycle Controls").activeSelf());
    EXPECT_FALSE(Find("HUD/Controls").activeSelf());
    // The priority is 11 while riding and has to be back at 0 once on foot.
    EXPECT_EQ(camera.Priority, 11);
    EXPECT_LT(GroundDistance(bicycle.transform().position(), standIn.transform().position()),
              0.05f);

    // Pedal forward along its heading for two seconds.
    const Vec3 start = bicycle.transform().position();
    // The axis keeps its value over the steps until it is set back to zero below.
    engine::Input::SetAxisRaw("Vertical", 1.0f);
    StepSeconds(2.0f, 0.02f);
    engine::Input::SetAxisRaw("Vertical", 0.0f);
    // A further second without pedalling gives the bicycle time to lose speed before its resting
    // place is noted.
    StepSeconds(1.0f, 0.02f);
    EXPECT_GT(GroundDistance(bicycle.transform().position(), start), 3.0f);
    // The angle between the bicycle's up axis and the world's is its lean: it has to end the ride
    // upright.
    EXPECT_LT(engine::Angle(bicycle.transform().up(), engine::kUp), 2.0f);

    const Vec3 parked = bicycle.transform().position();
    ASSERT_TRUE(Find("HUD/Cycle Controls/Get Off").GetComponent<engine::Button>()->Click());
    Step();
    EXPECT_FALSE(bicycle.activeSelf());
    EXPECT_TRUE(player.activeSelf());
    EXPECT_TRUE(Find("HUD/Controls").activeSelf());
    EXPECT_EQ(camera.Priority, 0);
    EXPECT_TRUE(standIn.activeSelf());
    EXPECT_LT(GroundDistance(standIn.transform().position(), parked), 0.01f)
        << "the parked bicycle shows where it was left";
    // The band rules out a player standing inside the bicycle as well as one set down far from it.
    const float beside = GroundDistance(player.transform().position(), parked);
    EXPECT_GT(beside, 0.8f);
    EXPECT_LT(beside, 1.5f);
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

}  // namespace
