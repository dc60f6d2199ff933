/*
 * Starts the scene's managers, runs their recurring work and gives the rest of the game one place
 * to switch vehicles, place the player, play sounds and send analytics. Awake stores the instance,
 * Start resets time and runs the initialisation list, and Update and FixedUpdate then run one tick
 * list each. The remaining methods act on request and rely on the designer having set the
 * references they use.
 */
#include "game/core/GameManager.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/ads/Ads.h"
#include "game/core/IHandIK.h"
#include "game/core/PlayerControl.h"
#include "game/core/ZoMethods.h"

namespace game {

namespace {

/// The player's IK component for `hand`. Without one it throws, naming the component a designer
/// adds to the player for it, which the world reports for the call that asked.
IHandIK& HandIKOf(const engine::GameObject& player, engine::AvatarIKGoal hand,
                  const char* component) {
    // Both hands' components share the IHandIK interface, so a search by interface alone could
    // return the wrong one; Hand() tells them apart and the first match is used.
    for (IHandIK* ik : player.GetComponents<IHandIK>()) {
        if (ik->Hand() == hand) {
            return *ik;
        }
    }
    throw engine::MissingReferenceError("'" + player.name() + "' has no " + component + ".");
}

}  // namespace

PlayerControl* GameManager::Controller() const {
    return Controller_.Get();
}

// The instance is stored before Start, because the managers initialised there reach this object
// through Instance().
void GameManager::Awake() {
    StoreInstance(this);
}

void GameManager::Start() {
    // The scale may still be changed from earlier play. It is put back before the managers start,
    // since at scale 0 their game-time waits would not end.
    engine::Time::SetTimeScale(1.0f);
    InitAllBehavior();
}

void GameManager::InitAllBehavior() {
    engine::Time::SetTargetFrameRate(60);
    // The controller is looked up before the list runs, so that a manager being initialised can
    // already use it.
    if (engine::Animator* animator = Player.Get()) {
        Controller_ = animator->GetComponent<PlayerControl>();
    } else {
        // Without a player the managers still initialise; only player control is lost.
        engine::Log::Error("GameManager on '" + name() +
                           "': Player is not set, so there is no input manager to control.");
    }
    // List order matters, as some managers read what earlier ones stored. An exception from one
    // callback ends the pass, which leaves the managers after it uninitialised.
    if (!m_InitAllBehavior.empty()) {
        m_InitAllBehavior.Run();
    }
}

void GameManager::Update() {
    if (!m_TickUpdate.empty()) {
        m_TickUpdate.Run();
    }
}

void GameManager::FixedUpdate() {
    if (!m_FixedTickUpdate.empty()) {
        m_FixedTickUpdate.Run();
    }
}

// Works only after InitAllBehavior has found a PlayerControl on the player.
void GameManager::SetControlls(bool value) {
    Controller_->CanControl = value;
}

void GameManager::SetPlayerPosition(engine::Transform* t) {
    ZoMethods::Align(Player->transform(), *engine::Ref<engine::Transform>(t));
}

void GameManager::TimeScale(float time) {
    engine::Time::SetTimeScale(time);
}

void GameManager::GoogleAnalytic(const std::string& str) {
    engine::Log::Info(str);
    // Analytics never stops the game: no facade, no analytics component, or a failure inside
    // them all end here, with one line that says why the hit above went nowhere.
    Ads* ads = Ads::Calling().Get();
    if (ads == nullptr) {
        engine::Log::Warning("Analytics hit not sent: there is no ads facade.");
        return;
    }
    // The second handler catches thrown values that are not derived from std::exception. Nothing
    // may escape to callers such as Activity::ActivityComplete, which still has OnComplete to
    // raise after this call.
    try {
        ads->LogScreen(str);
    } catch (const std::exception& failure) {
        engine::Log::Warning(std::string("Analytics hit not sent: ") + failure.what());
    } catch (...) {
        engine::Log::Warning("Analytics hit not sent: the ads facade failed.");
    }
}

void GameManager::RightHand_IKRef() {
    HandIKOf(Player->gameObject(), engine::AvatarIKGoal::RightHand, "game::Right_Ik")
        .SetHandObject(RightHand);
}

void GameManager::LeftHand_IKRef() {
    HandIKOf(Player->gameObject(), engine::AvatarIKGoal::LeftHand, "game::Left_IK")
        .SetHandObject(LeftHand);
}

// The argument is the state itself, despite the method's name: true shows the button and false
// hides it.
void GameManager::ActiveButtonOff(bool val) {
    ActionBtn->gameObject().SetActive(val);
}

void GameManager::Button_Sounds(engine::AudioClip* Sound) {
    Audio->PlayOneShot(Sound);
}

// In both directions, what is being left is switched off before what is entered is switched on, so
// the walking and riding controls are not active together. Nothing is moved here; placing the
// bicycle is up to ActivityManager::SetCyclePositionAndRotation.
void GameManager::Bicycle(bool check) {
    if (check) {
        player->SetActive(false);
        PlayerControls->SetActive(false);
        CycleControls->SetActive(true);
        Cycle->SetActive(true);
        // The view changes by priority here, not by switching camera objects as Car does, so the
        // other branch has to lower it again.
        Camera->Priority = kRidingCameraPriority;
    } else {
        CycleControls->SetActive(false);
        Cycle->SetActive(false);
        Camera->Priority = 0;
        player->SetActive(true);
        PlayerControls->SetActive(true);
    }
}

// Keeps the same order as Bicycle, with the two camera objects included: one is off before the
// other comes on.
void GameManager::Car(bool check) {
    if (check) {
        player->SetActive(false);
        PlayerControls->SetActive(false);
        PlayerCam->SetActive(false);
        CarControls->SetActive(true);
        CarCam->SetActive(true);
        PlayerCar->SetActive(true);
    } else {
        CarControls->SetActive(false);
        PlayerCar->SetActive(false);
        CarCam->SetActive(false);
        PlayerCam->SetActive(true);
        player->SetActive(true);
        PlayerControls->SetActive(true);
    }
}

namespace {
const bool kRegistered = engine::RegisterType<GameManager, engine::Behaviour>(
    "GameManager", [](engine::TypeBuilder<GameManager>& t) {
        // Player and player are separate fields whose names differ only in case. Player is the
        // animator used for placement and hand IK; player is the object switched off while riding
        // or driving.
        t.Field("Player", &GameManager::Player)
            .Field("Camera", &GameManager::Camera)
            .Field("PlayerControls", &GameManager::PlayerControls)
            .Field("CycleControls", &GameManager::CycleControls)
            .Field("CarControls", &GameManager::CarControls)
            .Field("player", &GameManager::player)
            .Field("Cycle", &GameManager::Cycle)
            .Field("PlayerCar", &GameManager::PlayerCar)
            .Field("ActionBtn", &GameManager::ActionBtn)
            .Field("PlayerCam", &GameManager::PlayerCam)
            .Field("CarCam", &GameManager::CarCam)
            .Field("Mesh_Cart", &GameManager::Mesh_Cart)
            .Field("RightHand", &GameManager::RightHand)
            .Field("LeftHand", &GameManager::LeftHand)
            .Field("Audio", &GameManager::Audio);
        t.Method("SetControlls", &GameManager::SetControlls)
            .Method("SetPlayerPosition", &GameManager::SetPlayerPosition)
            .Method("TimeScale", &GameManager::TimeScale)
            .Method("GoogleAnalytic", &GameManager::GoogleAnalytic)
            .Method("RightHand_IKRef", &GameManager::RightHand_IKRef)
            .Method("LeftHand_IKRef", &GameManager::LeftHand_IKRef)
            .Method("ActiveButtonOff", &GameManager::ActiveButtonOff)
            .Method("Button_Sounds", &GameManager::Button_Sounds)
            .Method("Bicycle", &GameManager::Bicycle)
            .Method("Car", &GameManager::Car);
    });
}  // namespace

}  // namespace game
