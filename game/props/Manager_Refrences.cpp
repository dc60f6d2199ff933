/*
 * Passes small requests on to the objects that carry them out, mostly through Player_Refrences,
 * GameManager and UIManager, which are looked up again on each call. Start copies the player and
 * the bicycle from GameManager, so the operations that use these two need Start to have run.
 * Showing or hiding a hand object runs as a routine that waits first, while the other operations
 * act at once. Failed stops the game clock and Start sets it going again.
 */
#include "game/props/Manager_Refrences.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/character/Left_IK.h"
#include "game/character/Right_Ik.h"
#include "game/core/GameManager.h"
#include "game/core/Mission_Brief.h"
#include "game/core/UIManager.h"
#include "game/props/Player_Refrences.h"

namespace game {
namespace {

// Turns an absent player side into an error that says what is missing, so callers can use the
// reference without a null test. The lookup is made on each call and nothing is cached.
Player_Refrences& PlayerSide() {
    Player_Refrences* refs = Player_Refrences::Instance();
    if (refs == nullptr) {
        throw engine::MissingReferenceError("There is no Player_Refrences in the loaded scenes.");
    }
    return *refs;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    object->SetActive(value);
}

}  // namespace

void Manager_Refrences::Start() {
    // The time scale is set through a static call and does not belong to this object, so a 0 left
    // behind by Failed() is cleared here.
    engine::Time::SetTimeScale(1.0f);
    StoreInstance(this);
    // GameManager must already be reachable at this point: the pointer is dereferenced without a
    // test.
    GameManager& manager = *GameManager::Instance();
    Player = manager.player;
    PlayerCycle = manager.Cycle;
}

void Manager_Refrences::PlayerRef(bool Check) {
    SetActive(Player, Check);
}

void Manager_Refrences::Player_CycleRef(bool Check) {
    SetActive(PlayerCycle, Check);
}

void Manager_Refrences::HandObjectsON(int i) {
    // The wait happens in a routine, so the caller goes on at once. Several waits can be pending
    // together, each with its own copy of i.
    StartRoutine(waitOn(i));
}

void Manager_Refrences::HandObjectsOff(int i) {
    StartRoutine(waitOff(i));
}

engine::Routine Manager_Refrences::waitOn(int i) {
    // The length is fixed when the wait is created. If it began with 2 seconds, a settime(5) made
    // meanwhile leaves it at 2 and counts for later waits.
    co_await engine::WaitForSeconds(t);
    // The list is looked up after the wait, so a wrong index shows itself only then, not in the
    // call to HandObjectsON. A negative i turns into a huge size_t, which at() rejects just like
    // an index past the end.
    SetActive(PlayerSide().Handobject.at(static_cast<size_t>(i)), true);
}

engine::Routine Manager_Refrences::waitOff(int i) {
    co_await engine::WaitForSeconds(t);
    SetActive(PlayerSide().Handobject.at(static_cast<size_t>(i)), false);
}

// Goes through the whole list, so the models that were visible before are hidden in the same pass.
// An index that matches none, such as -1 or the list's size, hides them all and leaves the
// controls group as it was.
void Manager_Refrences::Player_Changer(int index) {
    const auto& players = PlayerSide().Players;
    for (size_t i = 0; i < players.size(); ++i) {
        // The position is cast to int, not the index to size_t, so a negative index stays negative
        // and matches nothing.
        const bool chosen = static_cast<int>(i) == index;
        SetActive(players[i], chosen);
        if (chosen) {
            UIManager::Instance()->ControlsGroup->SetEnabled(true);
        }
    }
}

void Manager_Refrences::Player_AvtarChanger(int index) {
    const auto& avatars = PlayerSide().PlayersAvatars;
    // The range is tested here because an index outside it is meant to be ignored, where at()
    // would throw. With three avatars, 0 to 2 pass and -1 or 3 return.
    if (index < 0 || index >= static_cast<int>(avatars.size())) {
        return;
    }
    // Player_Refrences::Avatar sets this on the animator of GameManager's player, not on an entry
    // of Players.
    PlayerSide().Avatar(avatars[static_cast<size_t>(index)].Get());
}

void Manager_Refrences::Sibling_Changer(int Index) {
    // Only the place in the hierarchy changes. The Players list keeps its order, so the same Index
    // still names the same model afterwards.
    PlayerSide().Players.at(static_cast<size_t>(Index))->transform().SetAsFirstSibling();
}

void Manager_Refrences::Canvas_Group(bool Status) {
    UIManager::Instance()->ControlsGroup->SetEnabled(Status);
}

void Manager_Refrences::RightIK(bool Check) {
    Player->RequireComponent<Right_Ik>().ikActive = Check;
}

void Manager_Refrences::LeftIK(bool Check) {
    Player->RequireComponent<Left_IK>().ikActive = Check;
}

void Manager_Refrences::playtimeline(int value) {
    // Recorded before playing, so code that runs from Play() already reads the new number.
    timelinevalue = value;
    if (value == 1) {
        one->Play();
    } else {
        two->Play();
    }
}

void Manager_Refrences::Pannel(bool Check) {
    SetActive(PlayerSide().pannel, Check);
}

void Manager_Refrences::GirlDress_Panel(bool Check) {
    SetActive(PlayerSide().GirlDressPanel, Check);
}

void Manager_Refrences::Bed_Panel(bool Check) {
    SetActive(PlayerSide().BedPanel, Check);
}

void Manager_Refrences::BoyDress_Panel(bool Check) {
    SetActive(PlayerSide().BoyDressPanel, Check);
}

void Manager_Refrences::RightHand_IKRef() {
    GameManager::Instance()->RightHand_IKRef();
}

void Manager_Refrences::LeftHand_IKRef() {
    GameManager::Instance()->LeftHand_IKRef();
}

void Manager_Refrences::Mesh_Cart(bool Check) {
    // The cart itself belongs to GameManager and the objects in it to Player_Refrences, so the two
    // are switched separately.
    SetActive(GameManager::Instance()->Mesh_Cart, Check);
}

// Shows one object and leaves the others as they are, unlike Player_Changer. Several can be
// visible at once until MeshCart_ObjectsOff hides each by its index.
void Manager_Refrences::MeshCart_Objects(int value) {
    SetActive(PlayerSide().MeshCartObjects.at(static_cast<size_t>(value)), true);
}

void Manager_Refrences::MeshCart_ObjectsOff(int value) {
    SetActive(PlayerSide().MeshCartObjects.at(static_cast<size_t>(value)), false);
}

void Manager_Refrences::startdrawing() {
    PlayerSide().startdrawing();
}

void Manager_Refrences::ActionButton_SpriteChanger(const std::string& Actionsprite) {
    engine::GameObject& button = GameManager::Instance()->ActionBtn->gameObject();
    // The button's own image is its face; the picture the player reads is drawn on it.
    engine::Image* icon = nullptr;
    // Each child's subtree is searched in sibling order and the first image found wins. Starting
    // from the button itself would bring its own face into the search.
    for (const engine::Transform* child : button.transform().children()) {
        icon = child->gameObject().GetComponentInChildren<engine::Image>(true);
        if (icon != nullptr) {
            break;
        }
    }
    (icon != nullptr ? *icon : button.RequireComponent<engine::Image>()).sprite = Actionsprite;
}

void Manager_Refrences::Mission(const std::string& text) {
    // As in PlayerSide(), an absent instance ends in an error that names it, before anything is
    // written.
    Mission_Brief* brief = Mission_Brief::Instance();
    if (brief == nullptr) {
        throw engine::MissingReferenceError("There is no Mission_Brief in the loaded scenes.");
    }
    brief->MissionText->text = text;
}

// The three HUD switches end in Player_Refrences::Track, which throws when there is no navigation
// overlay.
void Manager_Refrences::Player_Hud() {
    PlayerSide().enable_for_player();
}

void Manager_Refrences::Car_Hud() {
    PlayerSide().enable_for_car();
}

void Manager_Refrences::Cycle_Hud() {
    PlayerSide().enable_for_cycle();
}

void Manager_Refrences::Failed() {
    UIManager::Instance()->MissionFailedPanel->SetActive(true);
    // Waits counted in game time, such as those of waitOn and waitOff, stand still from here until
    // the scale is raised again.
    engine::Time::SetTimeScale(0.0f);
}

namespace {
// The constant exists so that the registration runs during static initialisation. Player and
// PlayerCycle are not among the fields, since Start fills them.
const bool kRegistered = engine::RegisterType<Manager_Refrences, engine::Behaviour>(
    "Manager_Refrences", [](engine::TypeBuilder<Manager_Refrences>& t) {
        t.Field("t", &Manager_Refrences::t)
            .Field("one", &Manager_Refrences::one)
            .Field("two", &Manager_Refrences::two)
            .Field("Focus", &Manager_Refrences::Focus);
        t.Method("PlayerRef", &Manager_Refrences::PlayerRef)
            .Method("Player_CycleRef", &Manager_Refrences::Player_CycleRef)
            .Method("HandObjectsON", &Manager_Refrences::HandObjectsON)
            .Method("HandObjectsOff", &Manager_Refrences::HandObjectsOff)
            .Method("settime", &Manager_Refrences::settime)
            .Method("Player_Changer", &Manager_Refrences::Player_Changer)
            .Method("Player_AvtarChanger", &Manager_Refrences::Player_AvtarChanger)
            .Method("Sibling_Changer", &Manager_Refrences::Sibling_Changer)
            .Method("Canvas_Group", &Manager_Refrences::Canvas_Group)
            .Method("RightIK", &Manager_Refrences::RightIK)
            .Method("LeftIK", &Manager_Refrences::LeftIK)
            .Method("playtimeline", &Manager_Refrences::playtimeline)
            .Method("Pannel", &Manager_Refrences::Pannel)
            .Method("GirlDress_Panel", &Manager_Refrences::GirlDress_Panel)
            .Method("Bed_Panel", &Manager_Refrences::Bed_Panel)
            .Method("BoyDress_Panel", &Manager_Refrences::BoyDress_Panel)
            .Method("RightHand_IKRef", &Manager_Refrences::RightHand_IKRef)
            .Method("LeftHand_IKRef", &Manager_Refrences::LeftHand_IKRef)
            .Method("Mesh_Cart", &Manager_Refrences::Mesh_Cart)
            .Method("MeshCart_Objects", &Manager_Refrences::MeshCart_Objects)
            .Method("MeshCart_ObjectsOff", &Manager_Refrences::MeshCart_ObjectsOff)
            .Method("startdrawing", &Manager_Refrences::startdrawing)
            .Method("ActionButton_SpriteChanger", &Manager_Refrences::ActionButton_SpriteChanger)
            .Method("Mission", &Manager_Refrences::Mission)
            .Method("Player_Hud", &Manager_Refrences::Player_Hud)
            .Method("Car_Hud", &Manager_Refrences::Car_Hud)
            .Method("Cycle_Hud", &Manager_Refrences::Cycle_Hud)
            .Method("Failed", &Manager_Refrences::Failed);
    });
}  // namespace

}  // namespace game
