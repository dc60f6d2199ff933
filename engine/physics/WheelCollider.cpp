/*
 * The scene-facing side of a wheel: it holds the settings and evaluates the friction curves, while
 * a WheelAction keeps the wheel's state and acts inside the physics step. Enabling puts the action
 * on the simulation's list and disabling takes it off. The read-outs return what the last step
 * left in the action, but attachedRigidbody searches anew on each call.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/Simulation.h"
#include "engine/physics/internal/WheelAction.h"

namespace engine {

namespace {

// From `from` at t = 0 to `to` at t = 1, flat at both ends.
float SmoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return from + (to - from) * t * t * (3.0f - 2.0f * t);
}

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::abs(slip);
    float value = 0.0f;
    // With extremumSlip 0 only a zero slip gets here, and t becomes 1 instead of 0 / 0.
    if (s <= extremumSlip) {
        // Rises steeply from zero, so that a small slip already grips, and meets the
        // extremum flat, so that the grip has no kink there for the tyre to chatter on.
        const float t = extremumSlip > 0.0f ? s / extremumSlip : 1.0f;
        // With the default curve, slip 0.2 gives t = 0.5 and a value of 0.75.
        value = extremumValue * t * (2.0f - t);
    } else if (s < asymptoteSlip) {
        // The divisor is positive here, since s lies strictly between the two slips. By default,
        // slip 0.6 is halfway and gives 0.75.
        value = SmoothStep(extremumValue, asymptoteValue,
                           (s - extremumSlip) / (asymptoteSlip - extremumSlip));
    } else {
        value = asymptoteValue;
    }
    // WheelAction::Grip clamps impulses to plus or minus a limit made from this, so it must not be
    // negative.
    return std::max(value * stiffness, 0.0f);
}

WheelCollider::WheelCollider() : action_(std::make_unique<physics_detail::WheelAction>(*this)) {
}

// Defined here because the unique_ptr needs the complete WheelAction, which the header only
// declares.
WheelCollider::~WheelCollider() = default;

void WheelCollider::OnEnable() {
    action_->Add(gameObject().scene().World().System<PhysicsWorld>().Simulation());
}

void WheelCollider::OnDisable() {
    // A world that is ending may have dropped its physics already, and the wheels with it.
    action_->Remove(gameObject().scene().World().FindSystem<PhysicsWorld>() != nullptr);
}

float WheelCollider::rpm() const {
    // Radians per second to turns per minute: 10 rad/s is about 95.5 rpm.
    return action_->angularSpeed * 60.0f / (2.0f * std::numbers::pi_v<float>);
}

bool WheelCollider::isGrounded() const {
    return action_->grounded;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!action_->grounded) {
        return false;
    }
    hit = action_->hit;
    return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    // Until a step has run since enabling there is no measured length, so the wheel is shown
    // hanging fully out.
    const float down = action_->stepped ? action_->length : std::max(suspensionDistance, 0.0f);
    position = t.position() - t.up() * down;
    // The rightmost turn applies first: spin about the axle, then steering, then the object's
    // rotation. Spinning last would tilt the steering axis.
    rotation = t.rotation() * AngleAxis(steerAngle, kUp) * AngleAxis(action_->spinDegrees, kRight);
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    const physics_detail::BodyProxy* body = action_->Body();
    return body != nullptr ? body->body : nullptr;
}

namespace {

// These constants are initialised in order of definition, so both records are registered before
// the wheel type whose fields use them.
const bool kRegisteredSpring =
    RegisterRecord<JointSpring>("JointSpring", [](TypeBuilder<JointSpring>& t) {
        t.Field("spring", &JointSpring::spring)
            .Field("damper", &JointSpring::damper)
            .Field("targetPosition", &JointSpring::targetPosition);
    });

const bool kRegisteredCurve = RegisterRecord<WheelFrictionCurve>(
    "WheelFrictionCurve", [](TypeBuilder<WheelFrictionCurve>& t) {
        t.Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
            .Field("extremumValue", &WheelFrictionCurve::extremumValue)
            .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
            .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
            .Field("stiffness", &WheelFrictionCurve::stiffness);
    });

const bool kRegistered =
    RegisterType<WheelCollider, Behaviour>("WheelCollider", [](TypeBuilder<WheelCollider>& t) {
        t.Field("radius", &WheelCollider::radius)
            .Field("suspensionDistance", &WheelCollider::suspensionDistance)
            .Field("suspensionSpring", &WheelCollider::suspensionSpring)
            .Field("forwardFriction", &WheelCollider::forwardFriction)
            .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
            .Field("mass", &WheelCollider::mass)
            .Field("motorTorque", &WheelCollider::motorTorque)
            .Field("brakeTorque", &WheelCollider::brakeTorque)
            .Field("steerAngle", &WheelCollider::steerAngle);
    });

}  // namespace

}  // namespace engine
