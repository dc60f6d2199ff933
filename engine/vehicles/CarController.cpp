/*
 * Each fixed step turns the driver's input and the car's forward speed into steering angle, motor
 * torque and brake torque for the wheels, then derives an engine rpm and gear from how fast the
 * driven wheels turn. The rpm and throttle stored there feed the engine sound in Update, while the
 * tyre sound and the wheel models read the colliders directly. Parking makes the body kinematic,
 * and disabling the component undoes that.
 */
#include "engine/vehicles/CarController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// The automatic box: overall ratios (gear times final drive) from the wheels to the engine.
constexpr std::array<float, 5> kGearRatios = {40.0f, 26.0f, 19.0f, 14.5f, 11.5f};
constexpr float kReverseRatio = 40.0f;
// The box shifts up above this share of the rpm range and down below the lower one.
constexpr float kShiftUp = 0.8f;
// The gap between the thresholds must outlast a shift. The widest step, 40 to 26, takes a share of
// 0.8 down to 0.8 * 26 / 40 = 0.52, still above 0.35, so the box does not shift straight back.
// Check this when changing a ratio.
constexpr float kShiftDown = 0.35f;
// Metres per second below a speed limit over which the motor's torque fades out, so that the
// car settles at the limit instead of overshooting it on spinning wheels.
constexpr float kLimitTaper = 1.5f;
// Sideways slip, in metres per second, at which a tyre starts to squeal, and the slip at which
// it squeals at full volume.
constexpr float kSquealStart = 1.0f;
constexpr float kSquealFull = 4.0f;

// Clamped only after everything is summed, so a full axis of 1 with the minus button held gives 0,
// and both buttons together cancel out.
float Combined(std::string_view axis, std::string_view plus, std::string_view minus) {
    float value = Input::GetAxis(axis);
    if (Input::GetButton(plus)) {
        value += 1.0f;
    }
    if (Input::GetButton(minus)) {
        value -= 1.0f;
    }
    return Clamp(value, -1.0f, 1.0f);
}

}  // namespace

Rigidbody* CarController::Body() const {
    return gameObject().GetComponent<Rigidbody>();
}

// Only the part of the velocity along the car's facing counts: a car sliding purely sideways reads
// 0, as does one without a Rigidbody.
float CarController::ForwardSpeed() const {
    const Rigidbody* body = Body();
    return body != nullptr ? Dot(body->velocity(), transform().forward()) : 0.0f;
}

void CarController::Awake() {
    // The pedals and steering buttons of the on-screen controls feed these buttons.
    Input& input = gameObject().scene().World().System<Input>();
    for (const std::string* name : {&gasButton, &brakeButton, &leftButton, &rightButton}) {
        if (!name->empty()) {
            input.DefineButton(*name);
        }
    }
}

void CarController::OnEnable() {
    if (GameObject* standIn = parkedStandIn.Get()) {
        standIn->SetActive(false);
    }
    engineRpm_ = idleRpm;
    gear_ = 1;
    heldFor_ = 0.0f;
}

void CarController::OnDisable() {
    ApplyToWheels(0.0f, 0.0f);
    SetParked(false);
    // Only when the car's object goes inactive: a car being destroyed, or a component switched
    // off, leaves the stand-in as it is.
    GameObject* standIn = parkedStandIn.Get();
    if (standIn != nullptr && !gameObject().activeInHierarchy()) {
        // Placed before it is activated, so that it appears where the car stood.
        standIn->transform().SetPositionAndRotation(transform().position(), transform().rotation());
        standIn->SetActive(true);
    }
}

void CarController::SetParked(bool parked) {
    // FixedUpdate calls this every step; without the early return the velocity would be zeroed
    // each time and the car could never gain speed.
    if (parked_ == parked) {
        return;
    }
    parked_ = parked;
    if (Rigidbody* body = Body()) {
        body->isKinematic = parked;
        body->SetVelocity(Vec3(0.0f));
    }
}

// Motor torque and steering reach only the wheels flagged for them, the brake reaches every wheel.
// The angle comes from steer_, so that must be updated first.
void CarController::ApplyToWheels(float motor, float brake) {
    for (const CarWheel& wheel : wheels) {
        if (WheelCollider* collider = wheel.collider.Get()) {
            collider->motorTorque = wheel.motor ? motor : 0.0f;
            collider->brakeTorque = brake;
            collider->steerAngle = wheel.steer ? steer_ : 0.0f;
        }
    }
}

void CarController::FixedUpdate() {
    const float dt = Time::deltaTime();
    const float speed = ForwardSpeed();
    const float throttle = Combined(throttleAxis, gasButton, brakeButton);
    const float steering = Combined(steerAxis, rightButton, leftButton);

    // At 7.5 m/s with the default highSpeed of 15 this is 0.5, which makes full lock 20 degrees,
    // halfway between 32 and 8. The lower bound keeps a highSpeed of 0 from dividing by zero.
    const float reach = Clamp01(std::abs(speed) / std::max(highSpeed, 0.01f));
    const float wanted = steering * Lerp(maxSteerAngle, highSpeedSteerAngle, reach);
    steer_ = MoveTowards(steer_, wanted, steerRate * dt);

    float motor = 0.0f;
    float brake = 0.0f;
    constexpr float kNoThrottle = 0.05f;
    if (throttle > kNoThrottle) {
        if (speed < -holdSpeed) {
            brake = throttle * maxBrakeTorque;  // still rolling backwards: stop first
        } else {
            // With maxSpeed 16 the factor is 0.5 at 15.25 m/s and 0 from 16 up; the clamp keeps
            // the motor from pulling backwards above the limit.
            motor = throttle * maxMotorTorque * Clamp01((maxSpeed - speed) / kLimitTaper);
        }
    } else if (throttle < -kNoThrottle) {
        if (speed > holdSpeed) {
            brake = -throttle * maxBrakeTorque;
        } else {
            // Throttle is negative here, and so is the torque. Speed is negative in reverse, hence
            // the sum: at -3.25 m/s with a limit of 4 the factor is 0.5.
            motor = throttle * maxMotorTorque * Clamp01((maxReverseSpeed + speed) / kLimitTaper);
        }
    } else {
        brake = std::abs(speed) < holdSpeed ? holdBrakeTorque : coastBrakeTorque;
    }
    const bool holding = std::abs(throttle) <= kNoThrottle && std::abs(speed) < holdSpeed;
    // Any throttle or movement beyond the threshold restarts the count.
    heldFor_ = holding ? heldFor_ + dt : 0.0f;
    // Comes before the torques are applied: throttle has just set heldFor_ to 0, so a parked body
    // is released in the same step that drives it.
    SetParked(heldFor_ >= parkAfter);
    ApplyToWheels(motor, brake);
    throttle_ = std::abs(throttle);
    UpdateEngine(motor);
}

// Works back from the mean rpm of the driven wheels to a gear and an engine rpm. The result is for
// sound and display; it does not change the torque on the wheels.
void CarController::UpdateEngine(float motor) {
    float wheelRpm = 0.0f;
    int driven = 0;
    for (const CarWheel& wheel : wheels) {
        if (const WheelCollider* collider = wheel.collider.Get();
            collider != nullptr && wheel.motor) {
            wheelRpm += collider->rpm();
            ++driven;
        }
    }
    // A car with no driven wheels idles.
    wheelRpm = driven > 0 ? wheelRpm / static_cast<float>(driven) : 0.0f;
    const float range = std::max(maxRpm - idleRpm, 1.0f);
    // The second condition selects reverse as soon as the motor pushes backwards, while the wheels
    // are still almost at rest.
    if (wheelRpm < 0.0f || (motor < 0.0f && wheelRpm < 1.0f)) {
        gear_ = -1;
        engineRpm_ = idleRpm + std::abs(wheelRpm) * kReverseRatio;
    } else {
        // Leaves reverse through first gear, which also keeps the index into kGearRatios from
        // going negative.
        gear_ = std::max(gear_, 1);
        const auto rpmIn = [&](int gear) {
            return idleRpm + wheelRpm * kGearRatios[static_cast<size_t>(gear - 1)];
        };
        // With 800 to 6000 rpm the box shifts up above 4960. At 110 wheel rpm first gear would
        // give 5200, so second is taken, at 3660. Being a loop, it can pass several gears in one
        // step.
        while (gear_ < static_cast<int>(kGearRatios.size()) &&
               rpmIn(gear_) > idleRpm + kShiftUp * range) {
            ++gear_;
        }
        while (gear_ > 1 && rpmIn(gear_) < idleRpm + kShiftDown * range) {
            --gear_;
        }
        engineRpm_ = rpmIn(gear_);
    }
    // Wheels spinning fast in top gear or in reverse would otherwise exceed maxRpm, and Update
    // relies on this range for its pitch.
    engineRpm_ = Clamp(engineRpm_, idleRpm, maxRpm);
}

void CarController::LateUpdate() {
    for (const CarWheel& wheel : wheels) {
        const WheelCollider* collider = wheel.collider.Get();
        Transform* model = wheel.model.Get();
        // A wheel lacking either its collider or its model is skipped.
        if (collider != nullptr && model != nullptr) {
            Vec3 position;
            Quat rotation;
            collider->GetWorldPose(position, rotation);
            model->SetPositionAndRotation(position, rotation);
        }
    }
}

void CarController::Update() {
    if (AudioSource* engine = engineSound.Get()) {
        // Runs from 0 at idle to 1 at maxRpm, so the pitch goes from 0.6 to 2.0; the volume
        // follows the throttle instead, from 0.35 to 0.8.
        const float load = (engineRpm_ - idleRpm) / std::max(maxRpm - idleRpm, 1.0f);
        engine->pitch = 0.6f + 1.4f * load;
        engine->volume = 0.35f + 0.45f * throttle_;
    }
    if (AudioSource* tyres = tyreSound.Get()) {
        float slip = 0.0f;
        for (const CarWheel& wheel : wheels) {
            WheelHit hit;
            // Wheels off the ground add no slip, so an airborne car is silent here.
            if (const WheelCollider* collider = wheel.collider.Get();
                collider != nullptr && collider->GetGroundHit(hit)) {
                slip = std::max(slip, std::abs(hit.sidewaysSlip));
            }
        }
        // A slip of 2.5 m/s gives half volume.
        tyres->volume = Clamp01((slip - kSquealStart) / (kSquealFull - kSquealStart));
    }
}

namespace {

// Initialised before kRegistered below, as definitions in one file run in order, so CarWheel is
// registered ahead of the controller whose wheels field holds it.
const bool kRegisteredWheel = RegisterRecord<CarWheel>("CarWheel", [](TypeBuilder<CarWheel>& t) {
    t.Field("collider", &CarWheel::collider)
        .Field("model", &CarWheel::model)
        .Field("steer", &CarWheel::steer)
        .Field("motor", &CarWheel::motor);
});

const bool kRegistered =
    RegisterType<CarController, Behaviour>("CarController", [](TypeBuilder<CarController>& t) {
        t.Field("wheels", &CarController::wheels)
            .Field("maxMotorTorque", &CarController::maxMotorTorque)
            .Field("maxBrakeTorque", &CarController::maxBrakeTorque)
            .Field("maxSpeed", &CarController::maxSpeed)
            .Field("maxReverseSpeed", &CarController::maxReverseSpeed)
            .Field("holdSpeed", &CarController::holdSpeed)
            .Field("holdBrakeTorque", &CarController::holdBrakeTorque)
            .Field("parkAfter", &CarController::parkAfter)
            .Field("coastBrakeTorque", &CarController::coastBrakeTorque)
            .Field("maxSteerAngle", &CarController::maxSteerAngle)
            .Field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle)
            .Field("highSpeed", &CarController::highSpeed)
            .Field("steerRate", &CarController::steerRate)
            .Field("throttleAxis", &CarController::throttleAxis)
            .Field("steerAxis", &CarController::steerAxis)
            .Field("gasButton", &CarController::gasButton)
            .Field("brakeButton", &CarController::brakeButton)
            .Field("leftButton", &CarController::leftButton)
            .Field("rightButton", &CarController::rightButton)
            .Field("engineSound", &CarController::engineSound)
            .Field("tyreSound", &CarController::tyreSound)
            .Field("idleRpm", &CarController::idleRpm)
            .Field("maxRpm", &CarController::maxRpm)
            .Field("parkedStandIn", &CarController::parkedStandIn);
    });

}  // namespace

}  // namespace engine
