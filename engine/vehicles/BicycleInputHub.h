#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/TouchButton.h"

namespace engine {

/// The rider's two inputs of a bicycle, each in [-1, 1]: Forward (positive pedals forward,
/// negative backwards) and Steering (negative left, positive right).
///
/// Every fixed step (FixedUpdate) it takes the strongest of its sources for each input: its own
/// on-screen buttons (held: full deflection) and the raw values of two named Input axes, which
/// the keyboard, the gamepad, an on-screen joystick feeding those axes and the bot all feed. The
/// inputs then move towards that target at `ramp` units per second, so a key press does not
/// snap the bicycle from rest to full torque. Put it before the bicycle's controller on the same
/// object: the controller then reads this step's values. Disabled (the bicycle put away), both
/// inputs go back to 0.
class BicycleInputHub final : public Behaviour {
public:
    /// Held: pedal forward / backwards, steer left / right. Empty buttons count as released.
    /// Each holds the Input button its buttonName names ("Pedal", say), which Awake defines.
    Ref<TouchButton> pedalButton;
    Ref<TouchButton> backButton;
    Ref<TouchButton> leftButton;
    Ref<TouchButton> rightButton;
    /// The Input axes read raw; an empty name reads nothing.
    std::string verticalAxis = "Vertical";
    std::string horizontalAxis = "Horizontal";
    /// Input units per second at which the inputs follow their target; 0 or less follows at once.
    float ramp = 4.0f;

    /// Forward input of this fixed step.
    float Forward() const { return forward_; }
    /// Steering input of this fixed step.
    float Steering() const { return steering_; }

    /// Defines the Input buttons that its on-screen buttons hold, where they are not yet.
    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    float forward_ = 0.0f;
    float steering_ = 0.0f;
};

}  // namespace engine
