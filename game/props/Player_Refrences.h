#pragma once

#include <vector>

#include "engine/animation/HumanoidRig.h"
#include "engine/cameras/Camera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

/// References around the player for level designers: alternative player models and their
/// avatars, objects that appear in the player's hands, the cart's contents and the panels that
/// dress buttons, the bed question and the colouring game open. It also points the HUD's
/// navigation overlay at the walking player, the bicycle or the car, and keeps the overlay's
/// target on the mission's current mark (the first active PathTarget, as the guide line's).
class Player_Refrences final : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> Handobject;
    std::vector<engine::Ref<engine::GameObject>> Players;
    std::vector<engine::Ref<engine::Avatar>> PlayersAvatars;
    engine::Ref<engine::GameObject> pannel;
    engine::Ref<engine::GameObject> GirlDressPanel;
    engine::Ref<engine::GameObject> BoyDressPanel;
    engine::Ref<engine::GameObject> Drawing_Panel;
    engine::Ref<engine::GameObject> BedPanel;
    /// The dress button chosen last (1 or 2; 0 before any), kept across scene loads. Each
    /// Player_Refrences takes it from the settings store as it starts.
    static inline int dressvalue = 0;
    /// The player's outfits that the dress buttons pick, in button order: First_Button the first
    /// (dressvalue 1), Second_Button the second. The pick is stored with the progress, under
    /// kDressKey, and every level puts it on as it starts; before any pick, or when the stored
    /// value is no button's (a damaged store), the player wears its own clothes.
    std::vector<engine::Ref<engine::GameObject>> Outfits;
    static constexpr const char* kDressKey = "dressvalue";
    std::vector<engine::Ref<engine::GameObject>> MeshCartObjects;
    /// What the navigation overlay tracks on foot, on the bicycle and in the car.
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> cycle;
    engine::Ref<engine::Transform> car;
    /// The car's camera, and the camera on foot and on the bicycle, for the overlay.
    engine::Ref<engine::Camera> Velkcam;
    engine::Ref<engine::Camera> PlayerCam;
    /// The HUD navigation overlay's root object.
    engine::Ref<engine::Transform> HudNavigator;

    /// The scene's instance, stored by the last Player_Refrences to start; empty once its
    /// object is gone.
    static Player_Refrences* Instance() { return instance_.Get(); }

    void Start() override;
    /// Keeps the overlay's target while it is active; once it is reached (inactive) the map
    /// shows none until the next active PathTarget is found, within kSearchFrames frames.
    void Update() override;

    static constexpr int kSearchFrames = 10;

    void button1();
    void button2();
    void Pannel(bool Check);
    void GirlDress_Panel(bool Check);
    void Avatar(engine::Avatar* Avt);
    /// Picks (and stores) the first outfit.
    void First_Button() { ChooseDress(1); }
    /// Picks (and stores) the second outfit.
    void Second_Button() { ChooseDress(2); }
    /// Closes the bed panel and starts the focus shot of Manager_Refrences' Focus.
    void BedPanel_NoBtn();
    void startdrawing();
    /// Takes the HUD navigation overlay out of the panel it sits in and puts it directly under
    /// the HUD's canvas (the nearest canvas above that panel), drawn where it was on the screen
    /// and in the panel's place in the drawing order, so that switching the panel off or fading
    /// it leaves the map on the HUD. Without a canvas above the panel it becomes a root object.
    /// Directly under a canvas, or a root object already, it stays where it is.
    void Detaches();
    /// The overlay tracks `player` through `PlayerCam`.
    void enable_for_player();
    /// The overlay tracks `car` through `Velkcam`.
    void enable_for_car();
    /// The overlay tracks `cycle` through `PlayerCam`.
    void enable_for_cycle();

private:
    void Track(const engine::Ref<engine::Transform>& tracked,
               const engine::Ref<engine::Camera>& view);
    void ChooseDress(int value);
    /// Reads the stored pick into dressvalue and switches on that outfit alone.
    void WearStoredDress();

    int framesToSearch_ = 0;

    static inline engine::Ref<Player_Refrences> instance_;
};

}  // namespace game
