#include "game/vehicles/CycleController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace game {

void CycleController::Start() {
    rb = GetComponent<engine::Rigidbody>();
    if (rb) {
        // A local position is relative to its parent, so the marker should be a direct child of
        // this object for the mass to sit where the marker is seen.
        rb->SetCenterOfMass(centerOfMass->localPosition());
    }
}

void CycleController::FixedUpdate() {
    const float dt = engine::Time::deltaTime();
    const float forward = controlHub->Forward();
    // The right foot follows the raw input, so pedalling backwards takes its weight below 0
    // (the solver reads that as 0): both feet leave the pedals while backing.
    engine::IKEffector& right = IK->rightFootEffector;
    right.positionWeight = engine::MoveTowards(right.positionWeight, forward, 5.0f * dt);
    engine::IKEffector& left = IK->leftFootEffector;
    // The left foot aims for full weight whenever the input is not negative, so it stays on the
    // pedal while coasting. At a step of 0.02 s the weight moves 0.1 per step, taking ten steps
    // from 0 to 1.
    left.positionWeight =
        engine::MoveTowards(left.positionWeight, forward < 0.0f ? 0.0f : 1.0f, 5.0f * dt);
    Character->SetFloat("reverseSpeed", -forward, 0.1f, dt);

    ClampRotation();
    Steer(controlHub->Steering());
    Thrust(forward);

    if (dustParticles) {
        const auto* body = GetComponent<engine::Rigidbody>();
        const float speed = body != nullptr ? engine::Length(body->velocity()) : 0.0f;
        dustParticles->emissionEnabled = true;
        dustParticles->emissionMode = engine::ParticleSystem::EmissionMode::OverTime;
        // A speed of 5 gives a range of 40 to 100; at rest, or without a body, both ends are 0 and
        // no dust appears.
        dustParticles->rateOverTime = {speed * 8.0f, speed * 20.0f};
    }
}

void CycleController::ClampRotation() {
    engine::Transform& t = transform();
    const engine::Quat q = t.rotation();
    // Only the turn about the vertical axis is kept. A bicycle lying exactly upside down has
    // none to keep; it stays as it is rather than take a rotation of zero length.
    const engine::Quat heading(q.w, 0.0f, q.y, 0.0f);
    // Dropping x and z shortens the quaternion, so it is normalised before use. A pure lean of 60
    // degrees has w = 0.866 and y = 0; dividing by 0.866 gives the upright rotation.
    const float length = glm::length(heading);
    if (length < 1e-6f) {
        return;
    }
    // A step of 0.02 s gives a factor of 0.2, so a fifth of the remaining tilt goes each step
    // instead of the bicycle snapping upright.
    t.SetRotation(engine::Slerp(q, heading / length, 10.0f * engine::Time::deltaTime()));
}

void CycleController::Steer(float value) {
    wheelColliders[0]->steerAngle = maxSteer * value;
    for (size_t i = 0; i < wheelColliders.size(); ++i) {
        engine::Vec3 position;
        engine::Quat rotation;
        wheelColliders[i]->GetWorldPose(position, rotation);
        wheelMeshes[i]->transform().SetPositionAndRotation(position, rotation);
    }
    if (steeringWheelMesh) {
        engine::Transform& bar = steeringWheelMesh->transform();
        const engine::Vec3 angles = bar.localEulerAngles();
        bar.SetLocalEulerAngles({angles.x, maxSteer * value, angles.z});
    }
    if (paddleMesh && controlHub->Forward() > 0.0f) {
        engine::Transform& crank = paddleMesh->transform();
        crank.SetLocalRotation(crank.localRotation() *
                               engine::AngleAxis(controlHub->Forward() * 5.0f, engine::kRight));
    }
    // The pedals hang on the crank, so they are levelled after it has turned: levelled first,
    // they would be carried round by this step's turn.
    const engine::Vec3 level = paddleReferenceRotation->eulerAngles();
    for (size_t i = 0; i < 2; ++i) {
        paddleMeshes[i]->transform().SetEulerAngles({level.x, level.y + 80.0f, level.z});
    }
}

// Each driven wheel gets the full torque rather than a share: an input of 0.5 with maxTorque 100
// puts 50 on both.
void CycleController::Thrust(float value) {
    const float torque = maxTorque * value;
    if (frontWheelDrive) {
        wheelColliders[0]->motorTorque = torque;
    }
    if (rearWheelDrive) {
        wheelColliders[1]->motorTorque = torque;
    }
}

namespace {
const bool kRegistered = engine::RegisterType<CycleController, engine::Behaviour>(
    "CycleController", [](engine::TypeBuilder<CycleController>& t) {
        using C = CycleController;
        // `rb` is registered, but Start replaces whatever was set with the body found on this
        // object.
        t.Field("controlHub", &C::controlHub)
            .Field("Character", &C::Character)
            .Field("frontWheelDrive", &C::frontWheelDrive)
            .Field("rearWheelDrive", &C::rearWheelDrive)
            .Field("wheelMeshes", &C::wheelMeshes)
            .Field("wheelColliders", &C::wheelColliders)
            .Field("paddleMesh", &C::paddleMesh)
            .Field("paddleMeshes", &C::paddleMeshes)
            .Field("steeringWheelMesh", &C::steeringWheelMesh)
            .Field("centerOfMass", &C::centerOfMass)
            .Field("maxSteer", &C::maxSteer)
            .Field("maxTorque", &C::maxTorque)
            .Field("rb", &C::rb)
            .Field("Force", &C::Force)
            .Field("paddleReferenceRotation", &C::paddleReferenceRotation)
            .Field("dustParticles", &C::dustParticles)
            .Field("currentCameraTarget", &C::currentCameraTarget)
            .Field("IK", &C::IK);
    });
}  // namespace

}  // namespace game
