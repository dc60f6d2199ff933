#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

namespace physics_detail {
struct BodyProxy;
struct Simulation;
}  // namespace physics_detail

/// Freeze flags of a body: a frozen position axis keeps the body's world coordinate on that axis
/// (velocity and gravity along it have no effect; code may still move the transform), a frozen
/// rotation axis stops turning about that world axis. Scene files write the integer value.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(
        ~static_cast<unsigned>(a) & static_cast<unsigned>(RigidbodyConstraints::FreezeAll));
}
/// True when every flag of `flags` is set in `value`.
constexpr bool HasFlags(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (value & flags) == flags;
}

/// How AddForce applies its vector.
enum class ForceMode {
    Force,           ///< newtons, spread over the next physics step
    Acceleration,    ///< metres per second squared over the next step, whatever the mass
    Impulse,         ///< newton-seconds, applied at once at the next step
    VelocityChange,  ///< metres per second, applied at once at the next step, whatever the mass
};

/// A physics body. Its shape is the union of the enabled, non-trigger colliders on its object and
/// on child objects (down to any child that has a body of its own).
///
/// Dynamic bodies are moved by the physics step: after every step the object's transform is set
/// from the body. Moving the transform from code between steps teleports the body, keeping its
/// velocity. Kinematic bodies are not moved by physics: the body follows the transform (read
/// before every step) and pushes dynamic bodies out of its way.
///
/// The public fields are the scene settings; physics reads them before every step, so a change
/// takes effect at the next step.
class Rigidbody final : public Component {
public:
    /// Kilograms; values below 1e-7 count as 1e-7.
    float mass = 1.0f;
    /// Linear drag: each step scales the velocity by 1 / (1 + drag * step).
    float drag = 0.0f;
    /// The same for the angular velocity.
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    /// World velocity in metres per second: as of the last physics step, or as last set. Setting
    /// it on a kinematic body has no effect on its motion (its velocity comes from how code moves
    /// it); components along frozen position axes are dropped at the next step.
    Vec3 velocity() const { return velocity_; }
    void SetVelocity(Vec3 value) { velocity_ = value; }
    /// World angular velocity in degrees per second about each axis.
    Vec3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vec3 degreesPerSecond) { angularVelocity_ = degreesPerSecond; }

    /// Adds a force at the centre of mass for the next physics step only; forces added during one
    /// frame or between two steps add up. Ignored on kinematic bodies and on bodies whose object
    /// is inactive. A force that acts all the time is added in every FixedUpdate: added once a
    /// frame, it would act in as many steps as there are frames.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    /// Centre of mass in the object's local frame. Unless set, it is the volume-weighted centre
    /// of the body's colliders (the object's origin when it has none), found at the next step.
    Vec3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(Vec3 local);
    Vec3 worldCenterOfMass() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Simulation;

    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    Vec3 force_{0.0f};    // newtons for the next step
    Vec3 impulse_{0.0f};  // newton-seconds for the next step
    Vec3 centerOfMass_{0.0f};
    bool centerOfMassSet_ = false;
    physics_detail::BodyProxy* proxy_ = nullptr;  // while registered with the physics world
};

}  // namespace engine
