/*
 * Builds a small gameplay scene in code, so that a test can run the game frame without loading a
 * scene file. Build works in one pass through game manager, player, vehicles, HUD and activities,
 * and later steps link their objects into the managers made before them. The struct keeps plain
 * pointers to what the scene created; nothing here deletes them, so they serve only while those
 * objects exist.
 */
#include "tests/support/GameplayScene.h"

#include "engine/animation/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterController.h"
#include "game/character/Left_IK.h"
#include "game/character/Right_Ik.h"

namespace testing_support {

// Use a fresh struct for each scene: the single pointers are overwritten, but `activity` is
// appended to and would keep the entries of an earlier call.
void GameplayScene::Build(engine::Scene& scene, const std::vector<int>& levels) {
    engine::GameObject& managerObject = scene.CreateObject("GameManager");
    gameManager = &managerObject.AddComponent<game::GameManager>();

    player = &scene.CreateObject("Player");
    player->SetTag("Player");
    auto& animator = player->AddComponent<engine::Animator>();
    input = &player->AddComponent<game::ControllerInputManager>();
    body = &player->AddComponent<engine::Rigidbody>();
    auto& capsule = player->AddComponent<engine::CapsuleCollider>();
    // The centre lies at half the height (1.8 / 2 = 0.9), which puts the capsule's foot at the
    // player's origin.
    capsule.center = {0.0f, 0.9f, 0.0f};
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    // The input manager drives a character every frame; without one its tick would fail.
    auto& character = player->AddComponent<game::CharacterController>();
    character.GroundMask = engine::LayerMask::All();
    // The catalogue takes over the grounder and the character keeps only a pointer to it. The
    // offset is set first because the unique_ptr is empty after the move.
    auto grounder = std::make_unique<game::Grounder>();
    grounder->GroundCheckOffset = {engine::Vec3(0.0f)};
    character.m_Grounder = &static_cast<game::Grounder&>(
        scene.World().System<engine::AssetCatalogue>().Add("Test Grounder", std::move(grounder)));
    player->AddComponent<game::Right_Ik>();
    player->AddComponent<game::Left_IK>();
    gameManager->Player = &animator;

    cycle = &scene.CreateObject("Cycle");
    car = &scene.CreateObject("Car");
    gameManager->Cycle = cycle;
    gameManager->PlayerCar = car;

    engine::GameObject& hud = scene.CreateObject("HUD");
    ui = &hud.AddComponent<game::UIManager>();
    auto child = [&scene, &hud](const std::string& name) -> engine::GameObject& {
        engine::GameObject& object = scene.CreateObject(name);
        object.transform().SetParent(&hud.transform(), false);
        return object;
    };
    ui->ControlsGroup = &child("Controls").AddComponent<engine::CanvasGroup>();
    ui->HUDIndicatorGroup = &child("Indicators").AddComponent<engine::CanvasGroup>();
    engine::GameObject& actionButton = child("ActionButton");
    ui->ActionButton = &actionButton.AddComponent<engine::Button>();
    gameManager->ActionBtn = ui->ActionButton;
    // Pairs each object name with the UIManager field it fills. This has to run before the reward
    // text and the loading slider are made, as they are added to two of these panels.
    for (auto [name, field] : {std::pair{"MissionComplete", &game::UIManager::MissionCompletePanel},
                               std::pair{"MissionFailed", &game::UIManager::MissionFailedPanel},
                               std::pair{"Pause", &game::UIManager::MissionPausePanel},
                               std::pair{"Loading", &game::UIManager::Loading}}) {
        engine::GameObject& panel = child(name);
        panel.SetActive(false);
        ui->*field = &panel;
    }
    ui->MissionRewardTxt = &ui->MissionCompletePanel->AddComponent<engine::Text>();
    ui->LoadingSlider = &ui->Loading->AddComponent<engine::Slider>();
    ui->LoadingText = &child("LoadingText").AddComponent<engine::Text>();

    engine::GameObject& managers = scene.CreateObject("ActivityManager");
    activities = &managers.AddComponent<game::ActivityManager>();
    // A level given twice is not filtered out: it gets a second object of the same name and a
    // second entry.
    for (int level : levels) {
        engine::GameObject& object = scene.CreateObject("Level" + std::to_string(level));
        game::Activity& a = object.AddComponent<game::Activity>();
        activity.push_back(&a);
        activities->Activity.push_back({level, &a});
        object.SetActive(false);
    }
}

}  // namespace testing_support
