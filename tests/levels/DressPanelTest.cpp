/*
 * Opens the dress and bed panels in the shipped gameplay scene, taps their buttons through the
 * pointer system and checks what is remembered and shown afterwards. The fixture loads the test
 * environment and waits out the opening fade, because a tap before that would not reach the HUD.
 * Two tests open the panels through Manager_Refrences; the last one walks the longer way, by
 * standing in the wardrobe's zone and pressing the action button.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/ZoneBot.h"
#include "game/props/Manager_Refrences.h"
#include "game/props/Player_Refrences.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::ShippedLevelTest;

// The HUD's dress and bed panels in the shipped gameplay scene, used as a player would.
class DressPanel : public ShippedLevelTest {
protected:
    DressPanel() {
        // The value is static and would carry over from an earlier test, so each test starts from
        // 0.
        game::Player_Refrences::dressvalue = 0;
        OpenTestEnvironment(1);  // the one with the wardrobe
        // Fingers reach the HUD once the opening fade has cleared.
        StepSeconds(2.6f);
    }
    // Searches the gameplay scene alone; objects of the environment have to be looked up in their
    // own scene, as the wardrobe test does.
    engine::GameObject* Find(const std::string& path) {
        return world().Scenes().GetSceneByName("Game Play")->FindPath(path);
    }
    void Tap(const std::string& path) {
        const engine::Vec2 screen = world().System<engine::Screen>().Size();
        const auto r = Find(path)->GetComponent<engine::RectTransform>()->ScreenRect(screen);
        // The centre of the button's rectangle: corners (100, 200) and (300, 260) give (200, 230).
        // Down and up use the same pointer and place, so they make a tap and not a drag.
        const engine::Vec2 at = (r.min + r.max) * 0.5f;
        auto& pointers = world().System<engine::PointerInput>();
        pointers.PointerDown(1, at);
        pointers.PointerUp(1, at);
        Step();
    }
};

TEST_F(DressPanel, TheGirlsPanelOpensFromTheBoardAndTheChosenOutfitIsRememberedAsItCloses) {
    engine::GameObject* panel = Find("HUD/Girl Dress Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf()) << "hidden until a level opens it";
    ASSERT_NE(game::Manager_Refrences::Instance().Get(), nullptr);
    game::Manager_Refrences::Instance()->GirlDress_Panel(true);
    Step();
    EXPECT_EQ(Find("HUD/Girl Dress Panel/Party Dress/Picture")
                  ->GetComponent<engine::Image>()
                  ->activeSprite(),
              "Dress");
    Tap("HUD/Girl Dress Panel/Party Dress");
    EXPECT_EQ(game::Player_Refrences::dressvalue, 2);
    EXPECT_FALSE(panel->activeSelf());

    game::Manager_Refrences::Instance()->BoyDress_Panel(true);
    Step();
    Tap("HUD/Boy Dress Panel/Green Shirt");
    // The girl's dress left 2 here, so reading 1 shows that this tap stored its own choice.
    EXPECT_EQ(game::Player_Refrences::dressvalue, 1);
    EXPECT_FALSE(Find("HUD/Boy Dress Panel")->activeSelf());
}

TEST_F(DressPanel, DecliningTheBedClosesItsPanelAndFramesTheFocusShot) {
    EXPECT_FALSE(Find("Focus Camera")->activeSelf());
    game::Manager_Refrences::Instance()->Bed_Panel(true);
    Step();
    Tap("HUD/Bed Panel/NoButton");
    EXPECT_FALSE(Find("HUD/Bed Panel")->activeSelf());
    Step(3);
    EXPECT_TRUE(Find("Focus Camera")->activeSelf());
}

TEST_F(DressPanel, TheWardrobeOfTheTestEnvironmentOffersTheGirlsPanel) {
    // The environment's scene is looked up by name below, so pending reads are finished first.
    world().Scenes().FinishPendingReads();
    Step(10);
    engine::Scene* environment = world().Scenes().GetSceneByName("Test Environment");
    ASSERT_NE(environment, nullptr);
    const engine::Vec3 zone =
        environment->FindPath("Wardrobe/Wardrobe Zone")->transform().position();
    // Placed slightly above the zone's origin; the steps that follow give the zone time to notice
    // the player before the action button is pressed.
    Find("Player")->transform().SetPosition(zone + engine::Vec3(0, 0.05f, 0));
    Step(5);
    ASSERT_TRUE(game::ZoneBot::PressActionButton());
    Step();
    EXPECT_TRUE(Find("HUD/Girl Dress Panel")->activeSelf());
    Tap("HUD/Girl Dress Panel/Summer Dress");
    EXPECT_EQ(game::Player_Refrences::dressvalue, 1);
    EXPECT_FALSE(Find("HUD/Girl Dress Panel")->activeSelf());
}

}  // namespace
