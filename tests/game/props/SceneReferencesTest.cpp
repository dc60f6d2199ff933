/*
 * Drives the two reference boards, Player_Refrences and Manager_Refrences, inside a running
 * gameplay scene and checks what each call leaves behind. Open wires both boards, then a test
 * calls an operation on one of them and reads the result from the scene: active flags, the
 * controls group, the animator, cutscene objects or the log. Most panels and props start hidden,
 * so a visible one is the trace of the call under test. Delayed or searching operations need Step
 * or StepSeconds before their result can be read. The derived fixture adds a navigation overlay
 * with its tracked objects and cameras, and its tests start with OpenWithMap instead of Open.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/core/EventList.h"
#include "engine/core/Time.h"
#include "engine/cutscene/Director.h"
#include "engine/input/Screen.h"
#include "engine/navigation/NavigationOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "game/camera/CameraFocus.h"
#include "game/character/Left_IK.h"
#include "game/character/Right_Ik.h"
#include "game/core/Mission_Brief.h"
#include "game/guidance/PathTarget.h"
#include "game/guidance/TimelineController.h"
#include "game/guidance/TimelineManager.h"
#include "game/props/Manager_Refrences.h"
#include "game/props/Player_Refrences.h"
#include "tests/game/camera/CameraRig.h"

namespace {

using camera_testing::CameraRigTest;

/// The gameplay scene with both reference boards filled: three player models, three hand
/// objects, two cart objects, the panels, two cutscenes and a focus shot for the bed panel.
class SceneReferences : public CameraRigTest {
protected:
    // Hands the base class a lambda that adds the boards to the scene while it is being built. The
    // lambda reads `gameplay`, so the base must have filled it before calling back. The members
    // set here point into the current world: a test that calls MakeWorld again must call Open
    // again before it uses them.
    void Open() {
        CameraRigTest::Open([this](engine::Scene& scene) {
            gameplay.gameManager->player = gameplay.player;
            gameplay.gameManager->Mesh_Cart = &Hidden(scene, "Cart");
            // Off at the start, so that finding the group enabled later can only come from the
            // operation under test.
            gameplay.ui->ControlsGroup->SetEnabled(false);
            // The action button as the HUD has it: a round face with the icon on it.
            engine::GameObject& button = gameplay.ui->ActionButton->gameObject();
            button.AddComponent<engine::Image>().cornerRadius = 75.0f;
            engine::GameObject& icon = scene.CreateObject("Icon");
            icon.transform().SetParent(&button.transform(), false);
            actionIcon = &icon.AddComponent<engine::Image>();
            actionIcon->sprite = "Hand";

            engine::GameObject& boardObject = scene.CreateObject("References");
            board = &boardObject.AddComponent<game::Player_Refrences>();
            engine::GameObject& models = scene.CreateObject("Models");
            // The models share one parent and are added in index order, so model i is also child i
            // at the start; the sibling check relies on that. Models and hand objects use the same
            // index.
            for (int i = 0; i < 3; ++i) {
                engine::GameObject& model = Hidden(scene, "Model " + std::to_string(i));
                model.transform().SetParent(&models.transform(), false);
                board->Players.emplace_back(model);
                board->Handobject.emplace_back(Hidden(scene, "Hand Object " + std::to_string(i)));
            }
            for (int i = 0; i < 2; ++i) {
                board->MeshCartObjects.emplace_back(Hidden(scene, "In Cart " + std::to_string(i)));
            }
            board->pannel = &Hidden(scene, "Panel");
            board->GirlDressPanel = &Hidden(scene, "Girl Dress Panel");
            board->BoyDressPanel = &Hidden(scene, "Boy Dress Panel");
            board->Drawing_Panel = &Hidden(scene, "Drawing Panel");
            board->BedPanel = &Hidden(scene, "Bed Panel");
            board->HudNavigator = &scene.CreateObject("Navigator").transform();
            board->HudNavigator->SetParent(&gameplay.ui->transform(), false);
            board->HudNavigator->SetLocalPosition({3, 4, 0});

            manager = &scene.CreateObject("Manager").AddComponent<game::Manager_Refrences>();
            timelines = &scene.CreateObject("Timelines").AddComponent<game::TimelineManager>();
            timelines->SkipButton = &scene.CreateObject("Skip").AddComponent<engine::Button>();
            // Each pass wires one cutscene through a pointer to member. In the first pass `field`
            // is `one`, so "Cutscene One" goes to cutOne and the controller on "Play One" goes to
            // manager->one; the second pass does the same for "Two".
            for (auto [field, name] : {std::pair{&game::Manager_Refrences::one, "One"},
                                       std::pair{&game::Manager_Refrences::two, "Two"}}) {
                engine::GameObject& cut = Hidden(scene, std::string("Cutscene ") + name);
                (field == &game::Manager_Refrences::one ? cutOne : cutTwo) = &cut;
                auto& controller = scene.CreateObject(std::string("Play ") + name)
                                       .AddComponent<game::TimelineController>();
                // The director sits on the hidden cutscene object while its controller sits on
                // another, active one. Starting the cutscene therefore shows up as the hidden
                // object becoming active.
                controller.playableDirector = &cut.AddComponent<engine::Director>();
                manager->*field = &controller;
            }
            engine::GameObject& focusObject = scene.CreateObject("Bed Focus");
            auto& focus = focusObject.AddComponent<game::CameraFocus>();
            // Created active, unlike the panels. The bed test still expects it to be off once Open
            // has returned, so switching it off is the work of the running scene and not of this
            // setup.
            focusCamera = &scene.CreateObject("Bed Camera").AddComponent<engine::VirtualCamera>();
            focus.VirtualCameraFocus = focusCamera;
            manager->Focus = &focusObject;
        });
    }
    // Creates an inactive object. The scene keeps it; the caller gets a reference to store in a
    // board.
    engine::GameObject& Hidden(engine::Scene& scene, const std::string& name) {
        engine::GameObject& object = scene.CreateObject(name);
        object.SetActive(false);
        return object;
    }
    // Reads each object's own flag and ignores its parents, in list order, so the result compares
    // directly with a brace list such as {false, true, false}. Each entry is dereferenced and must
    // still be alive.
    std::vector<bool> Shown(const std::vector<engine::Ref<engine::GameObject>>& objects) const {
        std::vector<bool> shown;
        for (const auto& object : objects) {
            shown.push_back(object->activeSelf());
        }
        return shown;
    }
    // Any name but "One" is answered for the second cutscene. The answer is the object's active
    // flag, which stays set after the start, so two starts in one scene cannot be told apart by
    // order.
    bool CutsceneStarted(const char* name) const {
        return (std::string(name) == "One" ? cutOne : cutTwo)->activeSelf();
    }

    game::Player_Refrences* board = nullptr;
    game::Manager_Refrences* manager = nullptr;
    engine::Image* actionIcon = nullptr;
    game::TimelineManager* timelines = nullptr;
    engine::VirtualCamera* focusCamera = nullptr;
    engine::GameObject* cutOne = nullptr;
    engine::GameObject* cutTwo = nullptr;
};

TEST_F(SceneReferences, StartTakesThePlayerAndBicycleAndTheFirstManagerStaysTheInstance) {
    MakeWorld();
    // Set after the world is made and before the scene opens, so the 1.0 read below must come from
    // the opening itself.
    engine::Time::SetTimeScale(0.5f);
    Open();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(manager->Player.Get(), gameplay.player);
    EXPECT_EQ(manager->PlayerCycle.Get(), gameplay.cycle);
    EXPECT_EQ(game::Manager_Refrences::Instance().Get(), manager);
    EXPECT_EQ(game::Player_Refrences::Instance(), board);

    // A second manager arriving later must not take over the instance; the Step gives it a frame
    // to start in.
    world().CreateObject("Second").AddComponent<game::Manager_Refrences>();
    Step();
    EXPECT_EQ(game::Manager_Refrences::Instance().Get(), manager) << "the first one stays";
    // `manager` is a plain pointer and is not used again after this, except for its former role as
    // the instance, which must now read as null.
    world().Destroy(manager->gameObject());
    Step();
    EXPECT_EQ(game::Manager_Refrences::Instance().Get(), nullptr)
        << "a destroyed instance counts as none and is never searched for";
}

TEST_F(SceneReferences, PlayerChangerShowsOneModelAndSwitchesTheControlsOnOnlyThen) {
    struct Case {
        int index;
        std::vector<bool> shown;
        bool controls;
    };
    // With three models, 1 and 0 are valid and show exactly that model. 5 and -1 lie outside on
    // either side: they hide every model and leave the controls off.
    for (const Case& c :
         {Case{1, {false, true, false}, true}, Case{0, {true, false, false}, true},
          Case{5, {false, false, false}, false}, Case{-1, {false, false, false}, false}}) {
        // A new world for each case, because controls switched on by index 1 would still be on
        // when index 5 is checked.
        MakeWorld();
        Open();
        // All models are shown first, so the call has to hide the others and not merely show the
        // chosen one.
        for (const auto& model : board->Players) {
            model->SetActive(true);
        }
        manager->Player_Changer(c.index);
        EXPECT_EQ(Shown(board->Players), c.shown) << c.index;
        EXPECT_EQ(gameplay.ui->ControlsGroup->enabled(), c.controls) << c.index;
    }
}

TEST_F(SceneReferences, HandObjectsAppearAfterTheDelayReadAtTheCallAndStandStillWhileFailed) {
    Open();
    // The delay is taken when HandObjectsON is called: 1.5 seconds here. After 1.4 seconds the
    // object is still hidden, and after 1.4 + 0.2 = 1.6 it is shown. Had the later settime(0.0f)
    // counted, it would already have been visible at the first check.
    manager->settime(1.5f);
    manager->HandObjectsON(2);
    manager->settime(0.0f);  // too late for the routine that has started
    StepSeconds(1.4f);
    EXPECT_FALSE(board->Handobject[2]->activeSelf());
    StepSeconds(0.2f);
    EXPECT_TRUE(board->Handobject[2]->activeSelf());

    manager->settime(1.0f);
    manager->HandObjectsOff(2);
    // Half of the 1.0 second delay passes before Failed stops the clock. The 3 seconds stepped at
    // scale 0 add nothing, and once the scale is back at 1 the remaining time runs out: 0.5 + 0.6
    // = 1.1.
    StepSeconds(0.5f);
    manager->Failed();
    EXPECT_TRUE(gameplay.ui->MissionFailedPanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    StepSeconds(3.0f);
    EXPECT_TRUE(board->Handobject[2]->activeSelf()) << "the clock stands still";
    engine::Time::SetTimeScale(1.0f);
    StepSeconds(0.6f);
    EXPECT_FALSE(board->Handobject[2]->activeSelf());
}

TEST_F(SceneReferences, PlaytimelinePlaysTheFirstCutsceneOnlyForOne) {
    // The choice is "1 or anything else": 0, 2 and 5 all start the second cutscene, so there is no
    // value that starts neither.
    for (auto [value, first] :
         {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}, std::pair{5, false}}) {
        // The cutscene objects stay active once started, so each value needs a scene in which
        // neither has run.
        MakeWorld();
        Open();
        manager->playtimeline(value);
        EXPECT_EQ(manager->timelinevalue, value);
        EXPECT_EQ(CutsceneStarted("One"), first) << value;
        EXPECT_EQ(CutsceneStarted("Two"), !first) << value;
    }
    MakeWorld();
    Open();
    // The board's two buttons lead to the same cutscenes. Both are pressed in one scene, which is
    // why nothing is said about "Two" before button2.
    board->button1();
    EXPECT_TRUE(CutsceneStarted("One"));
    board->button2();
    EXPECT_TRUE(CutsceneStarted("Two"));
}

TEST_F(SceneReferences, PanelsCartAndObjectsOpenAndCloseFromBothBoards) {
    Open();
    manager->Pannel(true);
    manager->GirlDress_Panel(true);
    manager->BoyDress_Panel(true);
    manager->Bed_Panel(true);
    manager->startdrawing();
    manager->Mesh_Cart(true);
    manager->MeshCart_Objects(1);
    // Holds the addresses of the reference fields, so a failure can name the very object that
    // stayed closed.
    for (const auto* object :
         {&board->pannel, &board->GirlDressPanel, &board->BoyDressPanel, &board->BedPanel,
          &board->Drawing_Panel, &gameplay.gameManager->Mesh_Cart}) {
        EXPECT_TRUE((*object)->activeSelf()) << (*object)->name();
    }
    // The index picks a single cart object: with 1, the object at 0 stays hidden.
    EXPECT_EQ(Shown(board->MeshCartObjects), (std::vector<bool>{false, true}));
    manager->MeshCart_ObjectsOff(1);
    // The panels were opened through the manager and are closed through the board, which shows
    // that both act on the same objects.
    board->Pannel(false);
    board->GirlDress_Panel(false);
    // False hides the bicycle and the player themselves, the two objects the manager took from the
    // scene at its start.
    manager->Player_CycleRef(false);
    manager->PlayerRef(false);
    EXPECT_EQ(Shown(board->MeshCartObjects), (std::vector<bool>{false, false}));
    EXPECT_FALSE(board->pannel->activeSelf());
    EXPECT_FALSE(board->GirlDressPanel->activeSelf());
    EXPECT_FALSE(gameplay.cycle->activeSelf());
    EXPECT_FALSE(gameplay.player->activeSelf());
}

TEST_F(SceneReferences, DecliningTheBedClosesThePanelAndStartsTheFocusShot) {
    Open();
    board->BedPanel->SetActive(true);
    EXPECT_FALSE(focusCamera->gameObject().activeSelf());
    board->BedPanel_NoBtn();
    EXPECT_FALSE(board->BedPanel->activeSelf());
    // The shot does not start within the call but in a later frame, so the test steps up to 10
    // frames and wants a positive count. By then the player's control must be off as well.
    EXPECT_GT(FramesUntil([this] { return focusCamera->gameObject().activeSelf(); }, 10), 0);
    EXPECT_FALSE(gameplay.input->CanControl);
}

TEST_F(SceneReferences, AvatarsHandIkSiblingsControlsGroupAndDressButtons) {
    Open();
    engine::Avatar first("First"), second("Second");
    // Two entries make 2 and -1 the nearest indices outside the list. Both calls follow a valid
    // change to `second`, so an index that was clamped to 0 would be noticed.
    board->PlayersAvatars = {&first, &second};
    auto* animator = gameplay.player->GetComponent<engine::Animator>();
    manager->Player_AvtarChanger(1);
    EXPECT_EQ(animator->avatar(), &second);
    manager->Player_AvtarChanger(2);
    manager->Player_AvtarChanger(-1);
    EXPECT_EQ(animator->avatar(), &second) << "an index outside the list changes nothing";
    // Takes the avatar itself and not an index, and reaches the same animator as the manager's
    // call.
    board->Avatar(&first);
    EXPECT_EQ(animator->avatar(), &first);

    manager->RightIK(true);
    manager->LeftIK(true);
    // Gives the right hand's component its target, the game manager's RightHand; the flags set by
    // RightIK and LeftIK are separate from it.
    manager->RightHand_IKRef();
    EXPECT_TRUE(gameplay.player->GetComponent<game::Right_Ik>()->ikActive);
    EXPECT_TRUE(gameplay.player->GetComponent<game::Left_IK>()->ikActive);
    EXPECT_EQ(gameplay.player->GetComponent<game::Right_Ik>()->l_HandObj,
              gameplay.gameManager->RightHand);

    // Moves model 2 to the front of its siblings, turning the order 0, 1, 2 into 2, 0, 1. Checking
    // model 0 at place 1 shows that the others were shifted and not swapped.
    manager->Sibling_Changer(2);
    EXPECT_EQ(board->Players[2]->transform().parent()->GetChild(0),
              &board->Players[2]->transform());
    EXPECT_EQ(board->Players[0]->transform().parent()->GetChild(1),
              &board->Players[0]->transform());

    manager->Canvas_Group(true);
    EXPECT_TRUE(gameplay.ui->ControlsGroup->enabled());
    manager->Canvas_Group(false);
    EXPECT_FALSE(gameplay.ui->ControlsGroup->enabled());

    // dressvalue is static and so not tied to this scene's board. Pressing both buttons makes the
    // value change at least once, whatever it held before.
    board->First_Button();
    EXPECT_EQ(game::Player_Refrences::dressvalue, 1);
    board->Second_Button();
    EXPECT_EQ(game::Player_Refrences::dressvalue, 2);
}

TEST_F(SceneReferences, TheActionButtonsPictureChangerSetsTheIconNotTheFace) {
    Open();
    engine::GameObject& button = gameplay.ui->ActionButton->gameObject();
    const engine::Image& face = *button.GetComponent<engine::Image>();
    // Hidden before the call, so the icon must be found even while its parent is inactive. Both
    // the button and its child carry an Image, and the child's has to win.
    button.SetActive(false);
    manager->ActionButton_SpriteChanger("Coin");
    EXPECT_EQ(actionIcon->activeSprite(), "Coin") << "changed while the button is hidden";
    EXPECT_EQ(face.activeSprite(), "") << "the round face keeps its plain look";

    // A button that is nothing but its picture shows it on its own image.
    world().Destroy(actionIcon->gameObject());
    // Lets the removal of the icon take effect, so the next call finds no child image and falls
    // back to the button's own.
    Step();
    manager->ActionButton_SpriteChanger("Broom");
    EXPECT_EQ(face.activeSprite(), "Broom");
}

TEST_F(SceneReferences, AnOperationWithoutThePlayerBoardOrThePartItNeedsIsReportedNotACrash) {
    Open();
    world().Destroy(board->gameObject());
    Step();
    // Run through an EventList and not called directly: Invoke has to return and leave the failure
    // in the log, or the test could not go on to the next part.
    engine::EventList calls;
    calls.AddPersistent([this] { manager->Pannel(true); });
    calls.Invoke();
    EXPECT_TRUE(log->Contains("no Player_Refrences", engine::LogLevel::Error));
    // Only the component goes; the player object stays. The report must therefore name both the
    // object, 'Player', and the type that was looked for.
    world().Destroy(*gameplay.player->GetComponent<game::Right_Ik>());
    engine::EventList ik;
    ik.AddPersistent([this] { manager->RightIK(true); });
    ik.Invoke();
    EXPECT_TRUE(log->Contains("'Player' has no", engine::LogLevel::Error));
    EXPECT_TRUE(log->Contains("Right_Ik", engine::LogLevel::Error));
}

/// The HUD's navigation overlay beside the boards, with the three things it can track and the
/// two cameras it can project through.
class SceneReferencesWithMap : public SceneReferences {
protected:
    // Adds the overlay and fills the board's tracking fields after the scene has opened, then
    // steps one frame so the new components run before a test uses them.
    void OpenWithMap() {
        Open();
        overlay = &world().CreateObject("Map").AddComponent<engine::NavigationOverlay>();
        board->player = &gameplay.player->transform();
        board->cycle = &gameplay.cycle->transform();
        board->car = &world().CreateObject("Car").transform();
        board->PlayerCam = &world().CreateObject("Player Camera").AddComponent<engine::Camera>();
        board->Velkcam = &world().CreateObject("Car Camera").AddComponent<engine::Camera>();
        Step();
    }
    engine::NavigationOverlay* overlay = nullptr;
};

TEST_F(SceneReferencesWithMap, HudSwitchesPointTheOverlayAtWhatThePlayerSteersAndItsCamera) {
    OpenWithMap();
    struct Case {
        std::function<void()> hud;
        engine::Transform* tracked;
        engine::Camera* view;
    };
    // The expected pointers are read before any switch is called. In this order the car's camera
    // must give way to the player's at the second case, while the third changes the tracked object
    // alone, since bicycle and player share PlayerCam.
    const std::vector<Case> cases{
        {[this] { manager->Car_Hud(); }, board->car.Get(), board->Velkcam.Get()},
        {[this] { manager->Cycle_Hud(); }, board->cycle.Get(), board->PlayerCam.Get()},
        {[this] { manager->Player_Hud(); }, board->player.Get(), board->PlayerCam.Get()}};
    for (const Case& c : cases) {
        c.hud();
        EXPECT_EQ(overlay->player.Get(), c.tracked) << c.tracked->name();
        EXPECT_EQ(overlay->camera.Get(), c.view) << c.tracked->name();
    }
}

TEST_F(SceneReferencesWithMap, TheMapsTargetIsTheActiveMarkAndMovesOnWhenItIsReached) {
    OpenWithMap();
    engine::GameObject& first = world().CreateObject("First Mark");
    first.AddComponent<game::PathTarget>();
    engine::GameObject& second = world().CreateObject("Second Mark");
    second.AddComponent<game::PathTarget>();
    second.SetActive(false);
    // The board looks for a mark only every kSearchFrames frames, so stepping that many is sure to
    // include one search. The second mark is inactive and must be passed over.
    Step(game::Player_Refrences::kSearchFrames);
    EXPECT_EQ(overlay->target.Get(), &first.transform());

    // Dropping a mark does not wait for the search: one frame is enough to clear the target, while
    // finding the next one again takes up to kSearchFrames.
    first.SetActive(false);
    Step();
    EXPECT_EQ(overlay->target.Get(), nullptr) << "a reached mark leaves the map at once";
    second.SetActive(true);
    Step(game::Player_Refrences::kSearchFrames);
    EXPECT_EQ(overlay->target.Get(), &second.transform());
    // Now both marks are active. The search must keep the current target and not return to the one
    // created first.
    first.SetActive(true);
    Step(game::Player_Refrences::kSearchFrames);
    EXPECT_EQ(overlay->target.Get(), &second.transform()) << "the shown mark stays while active";
}

TEST_F(SceneReferencesWithMap, DetachedTheMapStaysOnTheHudWhereItWasWhenItsPanelIsOff) {
    OpenWithMap();
    // The HUD as the gameplay scene has it: the map in the corner inside the indicators group,
    // with a panel drawn after it.
    engine::GameObject& hud = world().CreateObject("HUD Canvas");
    hud.AddComponent<engine::Canvas>();
    engine::GameObject& indicators = world().CreateObject("Indicators");
    indicators.transform().SetParent(&hud.transform(), false);
    indicators.AddComponent<engine::CanvasGroup>();
    engine::GameObject& pause = world().CreateObject("Pause");
    pause.transform().SetParent(&hud.transform(), false);
    engine::Transform& map = overlay->transform();
    map.SetParent(&indicators.transform(), false);
    auto& rect = overlay->gameObject().AddComponent<engine::RectTransform>();
    // Equal anchors pin the map to one point of its parent, so sizeDelta is its full size and the
    // position is an offset from that corner.
    rect.anchorMin = rect.anchorMax = {1, 1};
    rect.anchoredPosition = {-105, -215};
    rect.sizeDelta = {170, 170};
    board->HudNavigator = &map;
    // Gives the overlay something to track and a camera to project through before its drawn items
    // are counted.
    manager->Player_Hud();
    const engine::Vec2 screen = world().System<engine::Screen>().Size();
    // Builds the draw list anew at each call, so the count follows changes in the hierarchy.
    const auto drawn = [this, screen] {
        return engine::BuildUiDrawList(world(), screen, nullptr, nullptr).size();
    };
    const size_t mapItems = drawn();
    ASSERT_GT(mapItems, 0u);
    const engine::RectTransform::Rect where = rect.ScreenRect(screen);

    // Moves the map out of the indicators group to the canvas, directly behind the group it left:
    // Indicators, map, Pause. The panel therefore still draws over it, and the screen rectangle
    // must match the earlier one within rounding.
    board->Detaches();
    EXPECT_EQ(map.parent(), &hud.transform());
    EXPECT_EQ(hud.transform().GetChild(1), &map) << "drawn where its panel was drawn";
    EXPECT_LT(glm::length(rect.ScreenRect(screen).min - where.min), 1e-3f);
    EXPECT_LT(glm::length(rect.ScreenRect(screen).max - where.max), 1e-3f);
    // Would have hidden the map too, had it still been a child of the group.
    indicators.SetActive(false);
    EXPECT_EQ(drawn(), mapItems) << "the map stays on the HUD";
    // A second call must leave the map where it is and not lift it above the canvas, where it
    // would no longer be part of the HUD.
    board->Detaches();
    EXPECT_EQ(map.parent(), &hud.transform()) << "directly under the canvas it stays";
}

TEST_F(SceneReferencesWithMap, MissionWritesTheBriefAndAMissingOverlayOrBriefIsReported) {
    OpenWithMap();
    engine::GameObject& briefObject = world().CreateObject("Brief");
    auto& brief = briefObject.AddComponent<game::Mission_Brief>();
    brief.MissionText = &world().CreateObject("Brief Text").AddComponent<engine::Text>();
    Step();
    manager->Mission("Colour the fruits");
    EXPECT_EQ(brief.MissionText->text, "Colour the fruits");

    world().Destroy(briefObject);
    world().Destroy(overlay->gameObject());
    Step();
    engine::EventList calls;
    // Both calls sit in one list and both errors are expected after a single Invoke, so the
    // failure of the first must not keep the second from running.
    calls.AddPersistent([this] { manager->Mission("Lost"); });
    calls.AddPersistent([this] { manager->Car_Hud(); });
    calls.Invoke();
    EXPECT_TRUE(log->Contains("no Mission_Brief", engine::LogLevel::Error));
    EXPECT_TRUE(log->Contains("no NavigationOverlay", engine::LogLevel::Error));
}

}  // namespace
