/*
 * Holds the player's side of the scene: the outfit worn, several panels, and what the HUD's
 * navigation overlay follows and points at. A picked dress goes into a static value, which
 * Dressing reads, and into the settings, from which Start restores it. Update watches the
 * overlay's target every frame and looks for another PathTarget once the current one is gone or
 * inactive. Control runs both ways between this class and Manager_Refrences: the buttons here
 * start its cutscenes and camera shot, and its operations reach the panels, models and hand
 * objects kept here.
 */
#include "game/props/Player_Refrences.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Screen.h"
#include "engine/navigation/NavigationOverlay.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraFocus.h"
#include "game/core/GameManager.h"
#include "game/guidance/PathTarget.h"
#include "game/props/Manager_Refrences.h"

namespace game {

void Player_Refrences::Start() {
    // Set without a test, so when several of these components start, the last one becomes the
    // instance.
    instance_ = this;
    WearStoredDress();
}

// Records the pick without touching the outfit objects; they change when WearStoredDress runs.
void Player_Refrences::ChooseDress(int value) {
    dressvalue = value;
    gameObject().scene().World().Settings().SetInt(kDressKey, value);
}

void Player_Refrences::WearStoredDress() {
    const int stored = gameObject().scene().World().Settings().GetInt(kDressKey);
    // Only the two dress buttons' values are a pick.
    const bool known = stored == 1 || stored == 2;
    // A stored 0 counts as no pick and passes without a warning. Other unknown values, such as 3,
    // are reported.
    if (stored != 0 && !known) {
        engine::Log::Warning("The stored \"" + std::string(kDressKey) + "\" " +
                             std::to_string(stored) +
                             " is no dress button's; the player wears its own clothes.");
    }
    // An unknown value is treated as 0 for this run, but the setting itself is not rewritten.
    dressvalue = known ? stored : 0;
    for (size_t i = 0; i < Outfits.size(); ++i) {
        // Empty slots in the list are skipped. Slot 0 belongs to dress 1 and slot 1 to dress 2, so
        // a dressvalue of 0 matches no slot and hides every outfit.
        if (engine::GameObject* outfit = Outfits[i].Get()) {
            outfit->SetActive(static_cast<int>(i) + 1 == dressvalue);
        }
    }
}

void Player_Refrences::Update() {
    engine::NavigationOverlay* overlay = engine::NavigationOverlay::Instance();
    if (overlay == nullptr) {
        return;
    }
    // A target hidden through one of its parents counts as gone too, since the test covers the
    // whole hierarchy above it.
    if (const engine::Transform* shown = overlay->target.Get();
        shown != nullptr && shown->gameObject().activeInHierarchy()) {
        return;
    }
    // A reached target leaves the map at once; the next one is looked for a few times a
    // second, since the search goes through every loaded object.
    overlay->SetTarget(nullptr);
    // Counts only frames without a target and stands still while one is shown. After a search sets
    // it to 3, say, two such frames return here and the third searches again, whether or not the
    // last search found anything.
    if (--framesToSearch_ > 0) {
        return;
    }
    framesToSearch_ = kSearchFrames;
    if (PathTarget* next = engine::World::Current().FindFirst<PathTarget>()) {
        overlay->SetTarget(&next->transform());
    }
}

void Player_Refrences::button1() {
    Manager_Refrences::Instance()->playtimeline(1);
}

void Player_Refrences::button2() {
    Manager_Refrences::Instance()->playtimeline(2);
}

void Player_Refrences::Pannel(bool Check) {
    pannel->SetActive(Check);
}

void Player_Refrences::GirlDress_Panel(bool Check) {
    GirlDressPanel->SetActive(Check);
}

// The avatar goes to GameManager's player, not to the player field of this class, which Track
// hands to the overlay.
void Player_Refrences::Avatar(engine::Avatar* Avt) {
    GameManager::Instance()->player->RequireComponent<engine::Animator>().SetAvatar(
        engine::Ref<engine::Avatar>(Avt));
}

void Player_Refrences::BedPanel_NoBtn() {
    BedPanel->SetActive(false);
    // The shot belongs to the CameraFocus on the object that Manager_Refrences refers to as Focus,
    // so that instance must be present.
    Manager_Refrences::Instance()->Focus->RequireComponent<CameraFocus>().Focus();
}

void Player_Refrences::startdrawing() {
    Drawing_Panel->SetActive(true);
}

// Takes the map out of its panel, so that hiding the panel no longer hides the map. A second call
// returns early, because the map's parent is then the canvas itself or nothing.
void Player_Refrences::Detaches() {
    engine::Transform& map = *HudNavigator;
    engine::Transform* panel = map.parent();
    if (panel == nullptr || panel->gameObject().GetComponent<engine::Canvas>() != nullptr) {
        return;
    }
    // Only what lies under a canvas is drawn: the map goes up to the canvas, not the root.
    engine::Transform* canvas = panel->parent();
    // Stops at the nearest canvas above the panel. When there is none it ends at null, and the map
    // becomes a root object of its scene.
    while (canvas != nullptr && canvas->gameObject().GetComponent<engine::Canvas>() == nullptr) {
        canvas = canvas->parent();
    }
    // The canvas's child that holds the panel: the map is drawn right above it, as before.
    engine::Transform* branch = panel;
    // For canvas, frame, panel, map from top to bottom, this climbs from the panel to the frame.
    // Without a canvas it stops at the topmost ancestor, whose parent is null as well.
    while (branch->parent() != canvas) {
        branch = branch->parent();
    }
    const std::vector<engine::Transform*>& siblings =
        canvas != nullptr ? canvas->children() : map.gameObject().scene().Roots();
    // Taken before the map moves, while the list still shows the old order. The map is not in this
    // list yet, so its arrival has to be placed by the index found here.
    const auto branchIndex = std::find(siblings.begin(), siblings.end(), branch) - siblings.begin();
    // A layout position is relative to the parent, so a map with a RectTransform needs its screen
    // rectangle carried over, or it would shift under the canvas.
    if (auto* rect = map.gameObject().GetComponent<engine::RectTransform>()) {
        rect->SetParentKeepingScreenRect(
            canvas, gameObject().scene().World().System<engine::Screen>().Size());
    } else {
        map.SetParent(canvas, true);
    }
    // With the branch at index 2 the map goes to 3, and whatever was at 3 comes after it.
    map.SetSiblingIndex(static_cast<int>(branchIndex) + 1);
}

void Player_Refrences::Track(const engine::Ref<engine::Transform>& tracked,
                             const engine::Ref<engine::Camera>& view) {
    engine::NavigationOverlay* overlay = engine::NavigationOverlay::Instance();
    // Update simply waits when there is no overlay, but here a caller has asked for a change, so
    // the absence is an error naming this object.
    if (overlay == nullptr) {
        throw engine::MissingReferenceError(
            "There is no NavigationOverlay on the HUD for Player_Refrences on '" +
            gameObject().name() + "' to point at.");
    }
    // Only the followed object and the camera change. The overlay's target stays as it is and
    // remains the business of Update.
    overlay->SetPlayer(tracked.Get());
    overlay->SetCamera(view.Get());
}

void Player_Refrences::enable_for_player() {
    Track(player, PlayerCam);
}

void Player_Refrences::enable_for_car() {
    Track(car, Velkcam);
}

// The bicycle shares the walking player's camera; the car is the one that uses Velkcam.
void Player_Refrences::enable_for_cycle() {
    Track(cycle, PlayerCam);
}

namespace {
// dressvalue is not registered as a field: it is static and gets its value from the settings.
const bool kRegistered = engine::RegisterType<Player_Refrences, engine::Behaviour>(
    "Player_Refrences", [](engine::TypeBuilder<Player_Refrences>& t) {
        t.Field("Handobject", &Player_Refrences::Handobject)
            .Field("Players", &Player_Refrences::Players)
            .Field("PlayersAvatars", &Player_Refrences::PlayersAvatars)
            .Field("pannel", &Player_Refrences::pannel)
            .Field("GirlDressPanel", &Player_Refrences::GirlDressPanel)
            .Field("BoyDressPanel", &Player_Refrences::BoyDressPanel)
            .Field("Drawing_Panel", &Player_Refrences::Drawing_Panel)
            .Field("BedPanel", &Player_Refrences::BedPanel)
            .Field("MeshCartObjects", &Player_Refrences::MeshCartObjects)
            .Field("Outfits", &Player_Refrences::Outfits)
            .Field("HudNavigator", &Player_Refrences::HudNavigator)
            .Field("player", &Player_Refrences::player)
            .Field("cycle", &Player_Refrences::cycle)
            .Field("car", &Player_Refrences::car)
            .Field("Velkcam", &Player_Refrences::Velkcam)
            .Field("PlayerCam", &Player_Refrences::PlayerCam);
        t.Method("button1", &Player_Refrences::button1)
            .Method("button2", &Player_Refrences::button2)
            .Method("Pannel", &Player_Refrences::Pannel)
            .Method("GirlDress_Panel", &Player_Refrences::GirlDress_Panel)
            .Method("Avatar", &Player_Refrences::Avatar)
            .Method("First_Button", &Player_Refrences::First_Button)
            .Method("Second_Button", &Player_Refrences::Second_Button)
            .Method("BedPanel_NoBtn", &Player_Refrences::BedPanel_NoBtn)
            .Method("startdrawing", &Player_Refrences::startdrawing)
            .Method("Detaches", &Player_Refrences::Detaches)
            .Method("enable_for_player", &Player_Refrences::enable_for_player)
            .Method("enable_for_car", &Player_Refrences::enable_for_car)
            .Method("enable_for_cycle", &Player_Refrences::enable_for_cycle);
    });
}  // namespace

}  // namespace game
