/*
 * Loads the shipped gameplay and menu scenes and sends taps and shortcuts at them, to see which
 * widget gets the input while a cover, panel, ad or dialog lies on top. Apart from the ad's close
 * button, tap points come from the widgets' own rectangles at the current screen size, so the
 * tests follow the layout. A tap goes through PointerInput and then runs one frame, while
 * shortcuts are pressed directly and their result is checked. The menu fixture reuses these
 * helpers but starts from the Splash scene, where the rating dialog has to be answered before the
 * menu takes input.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/RatingPopup.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/Ads.h"
#include "game/core/UIManager.h"
#include "game/guidance/Story_Controller.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec2;

// The shipped scenes, touched where a player would touch them while something lies over them.
class ShippedPanels : public testing_support::ShippedLevelTest {
protected:
    // Returns a reference, so gtest's ASSERT macros, which need a void function, cannot be used
    // here; the throw ends the test instead, after the failure has recorded which path was
    // missing.
    engine::GameObject& At(const std::string& scene, const std::string& path) {
        engine::Scene* loaded = world().Scenes().GetSceneByName(scene);
        engine::GameObject* object = loaded != nullptr ? loaded->FindPath(path) : nullptr;
        if (object == nullptr) {
            ADD_FAILURE() << "no " << path << " in " << scene;
            throw std::runtime_error("missing " + path);
        }
        return *object;
    }
    // The widget must have a RectTransform, as the pointer is used unchecked. A rectangle from
    // (100, 40) to (300, 100) gives (200, 70).
    Vec2 CentreOf(const engine::GameObject& widget) {
        const auto rect = widget.GetComponent<engine::RectTransform>()->ScreenRect(
            world().System<engine::Screen>().Size());
        return (rect.min + rect.max) * 0.5f;
    }
    // Down and up share one pointer id and one point, so they make a single click; the frame after
    // them lets its effects show before the caller checks.
    void Tap(Vec2 at) {
        auto& pointers = world().System<engine::PointerInput>();
        pointers.PointerDown(1, at);
        pointers.PointerUp(1, at);
        Step();
    }
    void AnswerRating() {
        world().System<engine::RatingPopup>().Press(engine::RatingResult::Remind);
    }
    /// Every shown button of the loaded scenes (or of `panel` only) takes a tap at its centre:
    /// no picture or panel lies over it by mistake.
    void ExpectShownButtonsTakeTaps(const std::string& where,
                                    const engine::GameObject* panel = nullptr) {
        const Vec2 screen = world().System<engine::Screen>().Size();
        int shown = 0;
        for (engine::Scene* scene : world().Scenes().LoadedScenes()) {
            for (const auto& object : scene->Objects()) {
                const auto* button = object->GetComponent<engine::Button>();
                // With a panel given, buttons outside it are skipped, since an open panel may
                // rightly cover them.
                if (button == nullptr || !button->IsActiveAndEnabled() ||
                    (panel != nullptr && !object->transform().IsChildOf(panel->transform()))) {
                    continue;
                }
                const auto rect = object->GetComponent<engine::RectTransform>()->ScreenRect(screen);
                if (rect.max.x <= rect.min.x) {
                    continue;  // closed to nothing
                }
                ++shown;
                // Only asks what lies on top at the centre; no press is sent, so no button's
                // action can change the scenes during the loop.
                const engine::Component* hit =
                    world().System<engine::PointerInput>().HitTest((rect.min + rect.max) * 0.5f);
                EXPECT_EQ(hit, button) << where << ": " << object->name() << " is covered by "
                                       << (hit != nullptr ? hit->gameObject().name() : "nothing");
            }
        }
        // Without this, a state in which no button is shown would pass with nothing checked.
        EXPECT_GT(shown, 0) << where;
    }
};

TEST_F(ShippedPanels, TheOpeningFadeKeepsThePauseButtonFromTapsAndEscape) {
    OpenShippedLevel(std::nullopt, 2);
    engine::GameObject& pause = At("Game Play", "HUD/Pause");
    engine::GameObject& button = At("Game Play", "HUD/PauseButton");
    const auto& cover = *At("Game Play", "HUD/Fade Cover").GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(cover.blocksRaycasts) << "the level opens behind the black cover";

    // The cover has to stop both ways in: the tap at the button's centre and the shortcut, which
    // has no screen point.
    Tap(CentreOf(button));
    EXPECT_FALSE(world().System<engine::PointerInput>().PressShortcut("Cancel"));
    EXPECT_FALSE(pause.activeSelf()) << "no pause panel behind the cover";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the fade goes on";

    StepSeconds(2.6f);
    EXPECT_FALSE(cover.blocksRaycasts) << "the cover has cleared";
    // The same tap now works, which shows that the cover, not a wrong position, held it back
    // before.
    Tap(CentreOf(button));
    EXPECT_TRUE(pause.activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(ShippedPanels, EnterPressesTheActionButtonAndTurnsTheStorysPagesPastTheClosedDialogueBox) {
    OpenShippedLevel();
    // Waits out the opening cover, which would otherwise refuse the shortcut.
    StepSeconds(2.6f);
    auto& pointers = world().System<engine::PointerInput>();
    auto& action = *At("Game Play", "HUD/ActionButton").GetComponent<engine::Button>();
    int pressed = 0;
    action.onClick.AddListener([&] { ++pressed; });
    action.gameObject().SetActive(true);
    // Closed means scaled to zero in x. A box left open might take Submit itself, and the test
    // would no longer show that a closed one is passed over.
    ASSERT_EQ(At("Game Play", "HUD/DialogueBox").transform().localScale().x, 0.0f)
        << "the dialogue box is closed";

    EXPECT_TRUE(pointers.PressShortcut("Submit"));
    EXPECT_EQ(pressed, 1);

    engine::GameObject& story = At("Game Play", "HUD/Story");
    story.SetActive(true);
    // Runs a frame before the page is read, so that the book's start-up cannot fall between the
    // two readings.
    Step();
    const int page = story.GetComponent<game::Story_Controller>()->page;
    EXPECT_TRUE(pointers.PressShortcut("Submit"));
    EXPECT_EQ(story.GetComponent<game::Story_Controller>()->page, page + 1);
    EXPECT_EQ(pressed, 1) << "the book covers the action button";
}

TEST_F(ShippedPanels, NoPictureLiesOverAShownButtonOfTheHudOrItsPanels) {
    OpenShippedLevel();
    StepSeconds(2.6f);
    ExpectShownButtonsTakeTaps("HUD");
    for (const char* panel :
         {"HUD/Story", "HUD/Drawing", "HUD/Girl Dress Panel", "HUD/Boy Dress Panel",
          "HUD/Bed Panel", "HUD/MissionComplete", "HUD/MissionFailed", "HUD/Pause",
          "HUD/Cycle Controls", "HUD/Car Controls"}) {
        engine::GameObject& object = At("Game Play", panel);
        object.SetActive(true);
        ExpectShownButtonsTakeTaps(panel, &object);
        // Each panel is put away again before the next is shown, or it could cover the next one's
        // buttons.
        object.SetActive(false);
    }
}

TEST_F(ShippedPanels, TheRatingPopUpWaitsForTheRewardPanelInsteadOfCoveringTheMission) {
    OpenShippedLevel(0);
    const auto& rating = world().System<engine::RatingPopup>();
    StepSeconds(15.0f);
    EXPECT_FALSE(rating.IsOpen()) << "nothing comes up over the mission's controls";

    // Ends the mission without playing it; the assertion below confirms that this brings up the
    // reward panel.
    game::UIManager::Instance()->Skip_Button();
    Step(2);
    ASSERT_TRUE(At("Game Play", "HUD/MissionComplete").activeInHierarchy());
    EXPECT_TRUE(rating.IsOpen()) << "offered once the mission is done";
    // The dialog has to go first, or the hit tests below would find it instead of the panel's
    // buttons.
    AnswerRating();
    ExpectShownButtonsTakeTaps("the reward panel", &At("Game Play", "HUD/MissionComplete"));
}

// The main menu under the house ads and the rating dialog.
class ShippedMenuPanels : public ShippedPanels {
protected:
    // The latency is set before Splash loads, so start-up already finds it at zero. If the main
    // menu is not there after the wait, the fatal failure keeps gtest from running the test body.
    void SetUp() override {
        world().Settings().SetInt("AdsLatencyMs", 0);
        world().Scenes().LoadScene("Splash");
        StepSeconds(3.1f);
        ASSERT_NE(world().Scenes().GetSceneByName("Main Menu"), nullptr);
    }
    // Not a plain query: each call runs two frames, giving a load started by the last input time
    // to show. A false result therefore means that nothing had loaded by then.
    bool LevelSelectionLoaded() {
        Step(2);
        return world().Scenes().GetSceneByName("Level Selection") != nullptr;
    }
};

TEST_F(ShippedMenuPanels, NoPictureLiesOverAShownButtonOfTheMenus) {
    AnswerRating();
    ExpectShownButtonsTakeTaps("Main Menu");
    ASSERT_TRUE(world().System<engine::PointerInput>().PressShortcut("Submit"));
    ASSERT_TRUE(LevelSelectionLoaded());
    ExpectShownButtonsTakeTaps("Level Selection");
}

TEST_F(ShippedMenuPanels, ATapBesideTheRatingBoxOpensNothingUnderIt) {
    ASSERT_TRUE(world().System<engine::RatingPopup>().IsOpen()) << "offered at start";
    // Either tap would leave a trace if it got through: a logged link or the level selection
    // scene.
    Tap(CentreOf(At("Main Menu", "Screen/More Games Button")));
    Tap(CentreOf(At("Main Menu", "Screen/Play Button")));
    EXPECT_FALSE(world().System<engine::PointerInput>().PressShortcut("Submit"));
    EXPECT_FALSE(LevelSelectionLoaded());
    EXPECT_FALSE(log->Contains("Open URL", engine::LogLevel::Info)) << "no link was opened";
    EXPECT_TRUE(world().System<engine::RatingPopup>().IsOpen());

    AnswerRating();
    // Repeats the first tap with the dialog gone, proving that the point was right all along.
    Tap(CentreOf(At("Main Menu", "Screen/More Games Button")));
    EXPECT_TRUE(log->Contains("Open URL", engine::LogLevel::Info)) << "answered, it lets taps by";
}

TEST_F(ShippedMenuPanels, AnInterstitialOverPlayTakesTheTapUntilItIsClosed) {
    AnswerRating();
    ASSERT_TRUE(game::Ads::Calling()->ShowAdMobInterstitial());
    auto& ads = world().System<engine::AdsSdk>();
    ASSERT_NE(ads.Showing(), nullptr);
    // Taken once and tapped twice, under the ad and after it, so only the ad can account for the
    // different outcome.
    const Vec2 play = CentreOf(At("Main Menu", "Screen/Play Button"));
    Tap(play);
    EXPECT_FALSE(world().System<engine::PointerInput>().PressShortcut("Submit"));
    EXPECT_FALSE(LevelSelectionLoaded()) << "Play lies under the ad";
    EXPECT_NE(ads.Showing(), nullptr);

    // The ad's close button, at the top right of the screen.
    const Vec2 screen = world().System<engine::Screen>().Size();
    // On a screen of 1000 by 500 this is (950, 460), with y counted up from the bottom.
    Tap({screen.x * 0.95f, screen.y * 0.92f});
    EXPECT_EQ(ads.Showing(), nullptr);
    Tap(play);
    EXPECT_TRUE(LevelSelectionLoaded());
}

}  // namespace
