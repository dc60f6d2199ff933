#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/core/Singleton.h"
#include "game/guidance/TimelineController.h"

namespace game {

/// The gameplay scene's board of references for level designers, and the small operations that
/// buttons, timeline signals and event lists call on it: player models and avatars, objects in
/// the player's hands after a delay, panels, hand IK, the cart, the action button's picture and
/// failing the mission. Operations that reach the player side go through Player_Refrences.
class Manager_Refrences final : public engine::Behaviour,
                                public Singleton<Manager_Refrences, InstanceLookup::StoredOnly> {
public:
    /// The walking player and the bicycle, taken from the game manager at start.
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> PlayerCycle;
    /// Delay in seconds of HandObjectsON and HandObjectsOff.
    float t = 0.0f;
    engine::Ref<TimelineController> one;
    engine::Ref<TimelineController> two;
    /// The cutscene number asked for last.
    int timelinevalue = 0;
    /// Carries the CameraFocus whose shot starts when the bed panel is declined.
    engine::Ref<engine::GameObject> Focus;

    /// Time scale 1; stores itself unless a live instance is stored; takes the player and the
    /// bicycle from the game manager.
    void Start() override;

    void PlayerRef(bool Check);
    void Player_CycleRef(bool Check);
    /// After t seconds of game time (t as it is now) shows hand object i of Player_Refrences.
    void HandObjectsON(int i);
    /// After t seconds of game time hides hand object i.
    void HandObjectsOff(int i);
    void settime(float time) { t = time; }
    /// Shows player model `index` and hides the others; when one is shown the HUD controls
    /// are switched on.
    void Player_Changer(int index);
    /// Gives the player's animator avatar `index`; an index outside the list changes nothing.
    void Player_AvtarChanger(int index);
    /// Moves player model `Index` to the first place among its siblings.
    void Sibling_Changer(int Index);
    /// Switches the HUD's controls group on (true) or off.
    void Canvas_Group(bool Status);
    void RightIK(bool Check);
    void LeftIK(bool Check);
    /// Plays cutscene `one` for 1 and `two` for any other number.
    void playtimeline(int value);
    void Pannel(bool Check);
    void GirlDress_Panel(bool Check);
    void Bed_Panel(bool Check);
    void BoyDress_Panel(bool Check);
    void RightHand_IKRef();
    void LeftHand_IKRef();
    void Mesh_Cart(bool Check);
    void MeshCart_Objects(int value);
    void MeshCart_ObjectsOff(int value);
    void startdrawing();
    /// Shows the named HUD picture as the action button's icon: the first image under the
    /// button (hidden ones included), or the button's own image when it has none under it.
    void ActionButton_SpriteChanger(const std::string& Actionsprite);
    /// Writes `text` into the mission brief's text label.
    void Mission(const std::string& text);
    /// Point the HUD's navigation overlay at the walking player, the car or the bicycle.
    void Player_Hud();
    void Car_Hud();
    void Cycle_Hud();
    /// Shows the mission-failed panel and stops the game clock.
    void Failed();

private:
    engine::Routine waitOn(int i);
    engine::Routine waitOff(int i);
};

}  // namespace game
