/*
 * Turns four on-screen buttons and two Input axes into the two smoothed values the header's
 * getters return. Each fixed step reduces a pair of opposed buttons to -1, 0 or 1, sets it against
 * the matching raw axis and moves the stored value towards the winner.
 */
#include "engine/vehicles/BicycleInputHub.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace engine {
namespace {

const bool kRegistered = RegisterType<BicycleInputHub, Behaviour>(
    "BicycleInputHub", [](TypeBuilder<BicycleInputHub>& t) {
        using H = BicycleInputHub;
        t.Field("pedalButton", &H::pedalButton)
            .Field("backButton", &H::backButton)
            .Field("leftButton", &H::leftButton)
            .Field("rightButton", &H::rightButton)
            .Field("verticalAxis", &H::verticalAxis)
            .Field("horizontalAxis", &H::horizontalAxis)
            .Field("ramp", &H::ramp);
    });

// An empty reference gives 0 like a released button, so opposed buttons held together subtract to
// 0.
float Held(const Ref<TouchButton>& button) {
    return button && button->IsPressed() ? 1.0f : 0.0f;
}

// The source of larger magnitude wins, so a resting stick does not weaken a held button.
float Target(float buttons, const std::string& axis) {
    const float raw = axis.empty() ? 0.0f : Clamp(Input::GetAxisRaw(axis), -1.0f, 1.0f);
    // On equal magnitudes the buttons win: axis -1 against a held +1 gives +1.
    return std::abs(raw) > std::abs(buttons) ? raw : buttons;
}

// With ramp 4 and a step of 0.02 s the value moves 0.08 per step, so 0 to 1 takes 13 steps.
float Ramp(float current, float target, float ramp, float dt) {
    return ramp > 0.0f ? MoveTowards(current, target, ramp * dt) : target;
}

}  // namespace

void BicycleInputHub::Awake() {
    Input& input = gameObject().scene().World().System<Input>();
    for (const Ref<TouchButton>* button : {&pedalButton, &backButton, &leftButton, &rightButton}) {
        if (*button) {
            input.DefineButton((*button)->buttonName);
        }
    }
}

void BicycleInputHub::FixedUpdate() {
    const float dt = Time::deltaTime();
    forward_ = Ramp(forward_, Target(Held(pedalButton) - Held(backButton), verticalAxis), ramp, dt);
    steering_ =
        Ramp(steering_, Target(Held(rightButton) - Held(leftButton), horizontalAxis), ramp, dt);
}

// Without this, enabling it again would ramp from the old values.
void BicycleInputHub::OnDisable() {
    forward_ = 0.0f;
    steering_ = 0.0f;
}

}  // namespace engine
