#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;

namespace physics_detail {
class WheelAction;
}

/// The spring of a wheel's suspension.
struct JointSpring {
    /// Newtons per metre of compression beyond the rest point.
    float spring = 35000.0f;
    /// Newton-seconds per metre: resists the speed at which the suspension moves.
    float damper = 4500.0f;
    /// The rest point along the suspension's travel: 0 with the wheel hanging fully out, 1 with
    /// it pushed fully in. Values outside 0 to 1 are clamped.
    float targetPosition = 0.5f;
};

/// How a tyre's grip depends on its slip. The grip (a multiple of the wheel's load) rises
/// smoothly from 0 at no slip to extremumValue at extremumSlip, falls to asymptoteValue at
/// asymptoteSlip and stays there for greater slips; stiffness scales the whole curve (0: no
/// grip at all). Forward slip is the speed of the tyre's surface against the ground, sideways
/// slip the speed across the wheel, both in metres per second.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    /// The grip, as a multiple of the load, at a slip of either sign.
    float Evaluate(float slip) const;
};

/// Where and how a grounded wheel touches the ground, as of the last physics step.
struct WheelHit {
    Vec3 point{0.0f};   ///< the contact point, world space
    Vec3 normal{0.0f};  ///< the ground's normal there
    Vec3 forwardDir{0.0f};
    Vec3 sidewaysDir{0.0f};
    float force = 0.0f;  ///< newtons with which the suspension pushes the body up
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;  ///< valid only during the frame of the step
};

/// A wheel of a vehicle: a ray cast down from the object's position along its local down axis,
/// suspensionDistance + radius long, finds the ground; a spring and damper hold the body up and
/// the tyre's grip drives, brakes and steers it. The wheel's centre lies at the object's
/// position with the suspension fully in and suspensionDistance below it fully out; it rolls
/// about the object's local x axis and points along its local z axis, turned by steerAngle
/// about the local y axis.
///
/// The body it acts on is the nearest Rigidbody at or above its object (attachedRigidbody); a
/// wheel without one does nothing. Wheels act inside the physics step, so forces reach the body
/// in the same step. The ray ignores the wheel's own body and triggers.
///
/// The public fields are the scene settings, read in every step.
class WheelCollider final : public Behaviour {
public:
    WheelCollider();
    ~WheelCollider() override;

    /// Metres.
    float radius = 0.5f;
    /// Metres of suspension travel.
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    /// Kilograms; sets how quickly torques spin the wheel up (values below 1e-3 count as 1e-3).
    float mass = 20.0f;
    /// Newton-metres about the axle; positive drives forward.
    float motorTorque = 0.0f;
    /// Newton-metres that slow the wheel's spin towards rest, whichever way it turns. A grounded
    /// tyre adds its rolling resistance, 1.5 % of its load at its radius.
    float brakeTorque = 0.0f;
    /// Degrees about the object's local y axis; positive turns right.
    float steerAngle = 0.0f;

    /// Revolutions per minute as of the last step; positive rolling forward.
    float rpm() const;
    /// True when the ray found ground in the last step.
    bool isGrounded() const;
    /// Fills `hit` and returns true when the wheel was grounded in the last step.
    bool GetGroundHit(WheelHit& hit) const;
    /// The wheel's centre and rotation (steering and spin included), for laying a wheel model
    /// onto it after the physics step.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    /// The body the wheel acts on, or nullptr.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<physics_detail::WheelAction> action_;
};

}  // namespace engine
