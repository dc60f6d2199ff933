#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/CallbackList.h"
#include "game/core/Singleton.h"

namespace game {

class PlayerControl;

/// The gameplay scene's update hub and its board of references around the player.
///
/// Managers register their Init into m_InitAllBehavior when they are created and their
/// TickUpdate into m_TickUpdate while enabled. The game manager runs the initialisation list
/// once when it starts (after every component of the scene exists, so each Init may use any
/// other manager), the per-frame list every frame and the per-physics-step list every fixed step.
class GameManager final : public engine::Behaviour,
                          public Singleton<GameManager, InstanceLookup::SearchLoadedScenes> {
public:
    CallbackList m_InitAllBehavior;
    CallbackList m_TickUpdate;
    CallbackList m_FixedTickUpdate;

    engine::Ref<engine::Animator> Player;
    engine::Ref<engine::VirtualCamera> Camera;
    engine::Ref<engine::GameObject> PlayerControls;
    engine::Ref<engine::GameObject> CycleControls;
    engine::Ref<engine::GameObject> CarControls;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> Cycle;
    engine::Ref<engine::GameObject> PlayerCar;
    engine::Ref<engine::Button> ActionBtn;
    engine::Ref<engine::GameObject> PlayerCam;
    engine::Ref<engine::GameObject> CarCam;
    engine::Ref<engine::GameObject> Mesh_Cart;
    engine::Ref<engine::Transform> RightHand;
    engine::Ref<engine::Transform> LeftHand;
    engine::Ref<engine::AudioSource> Audio;

    /// The player's input manager, found when the game manager starts; empty before.
    PlayerControl* Controller() const;

    void Awake() override;
    /// Time scale 1, target frame rate 60, then InitAllBehavior.
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    /// Sets CanControl of the player's input manager: false stops the input moving the player.
    void SetControlls(bool value);
    /// Places the player's object at t's world position and rotation.
    void SetPlayerPosition(engine::Transform* t);
    void TimeScale(float time);
    /// Writes str to the debug log and sends it as an analytics hit. A failure of the sending
    /// goes no further: str is written to the log a second time instead.
    void GoogleAnalytic(const std::string& str);
    /// Hands RightHand to the player's right-hand IK.
    void RightHand_IKRef();
    void LeftHand_IKRef();
    /// Shows (true) or hides the action button.
    void ActiveButtonOff(bool val);
    /// Plays Sound once on Audio, over whatever it plays.
    void Button_Sounds(engine::AudioClip* Sound);
    /// Walking to riding (true) or back (false): swaps the player and its controls for the
    /// bicycle and its controls and raises the bicycle's camera to priority 11 (0 when leaving),
    /// so that the camera brain cuts to it. Nothing is moved.
    void Bicycle(bool check);
    /// Walking to driving (true) or back (false): swaps the player, its controls and its camera
    /// rig for the car, the car's controls and the car's camera. Nothing is moved.
    void Car(bool check);

    /// The bicycle camera's priority while riding: above the walking camera's.
    static constexpr int kRidingCameraPriority = 11;

private:
    void InitAllBehavior();

    engine::Ref<PlayerControl> Controller_;
};

}  // namespace game
