#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ik/FullBodyBipedIK.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicles/BicycleInputHub.h"

namespace game {

/// Rides the player's bicycle (the game manager's Cycle), so it works only while the bicycle is
/// active. Every fixed step it reads the hub's two inputs, drives and steers through the wheel
/// colliders, keeps the bicycle upright, lays the wheel, pedal, crank and handlebar models onto
/// the simulated pose, blends the rider's feet onto the pedals, feeds the rider's animator
/// ("reverseSpeed") and sets the dust's emission from the speed.
///
/// Required: controlHub, Character, IK, paddleReferenceRotation, wheelColliders[0] (and [1]
/// while rearWheelDrive), as many wheelMeshes as wheelColliders, two paddleMeshes. An empty one
/// fails the step with a missing-reference error in the log. Optional: dustParticles,
/// steeringWheelMesh, paddleMesh and the rigid body.
class CycleController final : public engine::Behaviour {
public:
    engine::Ref<engine::BicycleInputHub> controlHub;
    engine::Ref<engine::Animator> Character;
    bool frontWheelDrive = true;
    bool rearWheelDrive = true;
    /// Index-matched to wheelColliders.
    std::vector<engine::Ref<engine::GameObject>> wheelMeshes{3};
    /// 0 is the front (steered) wheel, 1 the rear wheel.
    std::vector<engine::Ref<engine::WheelCollider>> wheelColliders{3};
    /// The crank; turns while pedalling forward.
    engine::Ref<engine::GameObject> paddleMesh;
    /// The two pedals, kept level with paddleReferenceRotation.
    std::vector<engine::Ref<engine::GameObject>> paddleMeshes{2};
    engine::Ref<engine::GameObject> steeringWheelMesh;
    /// Its local position becomes the body's centre of mass at start.
    engine::Ref<engine::Transform> centerOfMass;
    /// Degrees at full steering input.
    float maxSteer = 40.0f;
    /// Newton-metres at full forward input.
    float maxTorque = 100.0f;
    /// The body on this object, looked up at start.
    engine::Ref<engine::Rigidbody> rb;
    float Force = 0.0f;
    engine::Ref<engine::Transform> paddleReferenceRotation;
    engine::Ref<engine::ParticleSystem> dustParticles;
    int currentCameraTarget = -1;
    /// The rider's IK; its foot effectors' position weights follow the pedalling.
    engine::Ref<engine::FullBodyBipedIK> IK;

    void Start() override;
    void FixedUpdate() override;

private:
    void ClampRotation();
    void Steer(float value);
    void Thrust(float value);
};

}  // namespace game
