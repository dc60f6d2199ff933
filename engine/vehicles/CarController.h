#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

class Rigidbody;

/// One wheel of a car: the simulated wheel, the model laid onto it, and what the wheel does.
struct CarWheel {
    Ref<WheelCollider> collider;
    /// Moved onto the simulated wheel after every physics step; empty: no model.
    Ref<Transform> model;
    /// Turned by the steering.
    bool steer = false;
    /// Driven by the motor.
    bool motor = false;
};

/// Drives a car on its WheelColliders from the named axes and buttons of Input, so that keys,
/// a gamepad, the car's on-screen pedals and the bot drive it alike.
///
/// Throttle is `throttleAxis` plus the held `gasButton` minus the held `brakeButton` (clamped to
/// [-1, 1]); steering is `steerAxis` plus `rightButton` minus `leftButton`. Forward throttle
/// drives, or brakes while the car still rolls backwards; backward throttle brakes while the car
/// rolls forwards and, once it is nearly at rest, reverses up to `maxReverseSpeed`. Without
/// throttle below `holdSpeed` the brakes hold the car, and after `parkAfter` seconds so held it is
/// parked, so that a parked car stays where it stands, slopes included. The steering angle narrows
/// from `maxSteerAngle` at rest to `highSpeedSteerAngle` at `highSpeed`, and the wheels turn
/// towards it at `steerRate`.
///
/// Input is read and applied in FixedUpdate, before the physics step; the wheel models follow in
/// LateUpdate. The engine sound's pitch follows the engine's rpm (a five-speed automatic box on
/// the driven wheels' rpm), the tyre sound's volume the largest sideways slip of a grounded
/// wheel.
///
/// A disabled car lets go of its wheels' torques and its parking lock. `parkedStandIn` is shown in
/// the car's place while the car's object is inactive (a model of the parked car), and hidden while
/// it is active.
class CarController final : public Behaviour {
public:
    std::vector<CarWheel> wheels;
    /// Newton-metres on each driven wheel at full throttle.
    float maxMotorTorque = 500.0f;
    /// Newton-metres on every wheel at full brake.
    float maxBrakeTorque = 2500.0f;
    /// Metres per second: the motor's push fades out over the last 1.5 m/s below it.
    float maxSpeed = 16.0f;
    float maxReverseSpeed = 4.0f;
    /// Metres per second below which the car counts as at rest: backward throttle reverses and
    /// no throttle holds it with `holdBrakeTorque`.
    float holdSpeed = 0.6f;
    float holdBrakeTorque = 2000.0f;
    /// Seconds held at rest without throttle after which the car is parked: its body is locked
    /// in place (tyres alone would let it creep down a slope) until throttle is given again.
    float parkAfter = 0.5f;
    /// Newton-metres of engine braking on every wheel while rolling without throttle.
    float coastBrakeTorque = 120.0f;
    /// Degrees.
    float maxSteerAngle = 32.0f;
    float highSpeedSteerAngle = 8.0f;
    /// Metres per second at which the steering has narrowed to highSpeedSteerAngle.
    float highSpeed = 15.0f;
    /// Degrees per second at which the wheels turn towards the wanted angle.
    float steerRate = 120.0f;

    std::string throttleAxis = "Vertical";
    std::string steerAxis = "Horizontal";
    std::string gasButton = "Gas";
    std::string brakeButton = "Brake";
    std::string leftButton = "Left";
    std::string rightButton = "Right";

    /// Looping engine sound; its pitch follows the rpm. Empty: silent.
    Ref<AudioSource> engineSound;
    /// Looping tyre squeal; its volume follows the sideways slip. Empty: silent.
    Ref<AudioSource> tyreSound;
    float idleRpm = 800.0f;
    float maxRpm = 6000.0f;
    /// Shown in the car's place while the car's object is inactive. Empty: nothing shown.
    Ref<GameObject> parkedStandIn;

    /// Metres per second along the car's facing (negative backwards).
    float ForwardSpeed() const;
    /// The current wheel angle in degrees, positive to the right.
    float SteerAngle() const { return steer_; }
    /// True while the car stands parked (see parkAfter).
    bool IsParked() const { return parked_; }
    /// The engine's rpm and gear (1 to 5, -1 reversing) as of the last fixed step.
    float EngineRpm() const { return engineRpm_; }
    int Gear() const { return gear_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void Update() override;

private:
    Rigidbody* Body() const;
    void ApplyToWheels(float motor, float brake);
    void UpdateEngine(float motor);
    void SetParked(bool parked);

    float steer_ = 0.0f;
    float engineRpm_ = 0.0f;
    int gear_ = 1;
    float throttle_ = 0.0f;
    float heldFor_ = 0.0f;
    bool parked_ = false;
};

}  // namespace engine
