#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/ProceduralHumanoid.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/AssetCatalogue.h"
#include "game/character/CharacterController.h"

namespace bench_support {

/// A humanoid that walks like the player: animator, body, capsule (`capsuleCentre` up, of
/// `capsuleHeight`), the procedural model and a CharacterController on the player's grounder,
/// on layer 8 and blind to that layer so that a crowd of them does not stand on itself.
inline game::CharacterController& MakeWalkingHumanoid(engine::Scene& scene, const std::string& name,
                                                      engine::Vec3 position, float capsuleCentre,
                                                      float capsuleHeight) {
    engine::GameObject& root = scene.CreateObject(name);
    root.transform().SetPosition(position);
    root.SetLayer(8);
    root.AddComponent<engine::Animator>().controller = "Humanoid";
    root.AddComponent<engine::Rigidbody>().mass = 60.0f;
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.center = {0.0f, capsuleCentre, 0.0f};
    capsule.radius = 0.3f;
    capsule.height = capsuleHeight;
    engine::GameObject& model = scene.CreateObject("Model");
    model.transform().SetParent(&root.transform(), false);
    model.AddComponent<engine::ProceduralHumanoid>();
    auto& character = root.AddComponent<game::CharacterController>();
    character.m_Grounder =
        scene.World().System<engine::AssetCatalogue>().Load<game::Grounder>("Player Grounder");
    character.GroundMask = ~engine::LayerMask::Layer(8);
    character.ForwardMask = ~engine::LayerMask::Layer(8);
    character.ForwarCastHeight = 0.5f;
    character.ForwarCastDistance = 0.6f;
    return character;
}

}  // namespace bench_support
