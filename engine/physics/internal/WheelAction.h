#pragma once

// Engine-internal: the physics library's side of a WheelCollider.

#include <btBulletDynamicsCommon.h>

#include "engine/physics/WheelCollider.h"

namespace engine::physics_detail {

struct BodyProxy;
struct Simulation;

/// Runs one wheel at the start of each physics step, once the bodies carry their velocities and
/// before the library moves them: casts the suspension ray and applies the suspension and tyre
/// impulses to the wheel's body, so that the solver and the step's motion include them.
class WheelAction {
public:
    explicit WheelAction(WheelCollider& wheel) : wheel_(wheel) {}

    /// Adds the wheel to the simulation's world; Remove takes it out again (or only forgets
    /// the simulation when it is gone).
    void Add(Simulation& simulation);
    void Remove(bool simulationAlive);

    /// First, for every wheel: finds the ground and pushes the body up off it.
    void Suspend(btCollisionWorld& world, float stepSeconds);
    /// Then, for every wheel: motor, tyre grip and brake. Grip works on the velocities that all
    /// the suspensions together leave, not on the turn a single spring gives the body.
    void Grip(float stepSeconds);

    BodyProxy* Body() const;
    bool grounded = false;
    bool stepped = false;       // at least one step has run since the wheel was enabled
    float length = 0.0f;        // metres from the object's position down to the wheel's centre
    float angularSpeed = 0.0f;  // radians per second, positive rolling forward
    float spinDegrees = 0.0f;   // about the axle, for the wheel's pose
    WheelHit hit;

private:
    // Slows the wheel's spin towards rest with up to `brake` newton-metre-seconds; leaves in
    // `brake` what stopping it did not use.
    void Brake(float& brake, float inertia);

    WheelCollider& wheel_;
    Simulation* simulation_ = nullptr;
    // Between Suspend and Grip, while grounded:
    BodyProxy* body_ = nullptr;
    btVector3 offset_{0, 0, 0};  // contact point from the body's centre of mass
    btVector3 forward_{0, 0, 0};
    btVector3 sideways_{0, 0, 0};
    float load_ = 0.0f;
};

}  // namespace engine::physics_detail
