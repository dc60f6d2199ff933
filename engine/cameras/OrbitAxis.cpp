/*
 * Turns an input value into a target speed, ramps the kept speed towards it, moves Value by that
 * speed and then brings Value back into its range. The speed carries over between updates, so
 * Update has to run once per step.
 */
#include "engine/cameras/OrbitAxis.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace engine {

void OrbitAxis::Update(float dt, Input& input) {
    if (!m_InputAxisName.empty()) {
        m_InputAxisValue = input.Axis(m_InputAxisName);
    }
    const float target = (m_InvertInput ? -m_InputAxisValue : m_InputAxisValue) * m_MaxSpeed;
    // Gaining speed in the direction already taken accelerates; anything else slows down.
    const bool speedingUp = std::abs(target) > std::abs(speed_) && target * speed_ >= 0.0f;
    const float rampTime = speedingUp ? m_AccelTime : m_DecelTime;
    // At 300 units per second and a ramp of 0.1 s, a step of 0.02 s changes the speed by at most
    // 60.
    speed_ = rampTime <= 0.0f ? target
                              : MoveTowards(speed_, target, std::abs(m_MaxSpeed) / rampTime * dt);
    Value += speed_ * dt;

    const float span = m_MaxValue - m_MinValue;
    if (m_Wrap && span > 0.0f) {
        // In a range of -180 to 180, a value of 190 becomes -170.
        Value = m_MinValue + Repeat(Value - m_MinValue, span);
    } else if (Value < m_MinValue || Value > m_MaxValue) {
        Value = Clamp(Value, m_MinValue, std::max(m_MinValue, m_MaxValue));
        // Without this, reversed input would first have to brake the old speed before leaving the
        // end.
        speed_ = 0.0f;
    }
}

namespace {

const bool kRegistered = RegisterRecord<OrbitAxis>("OrbitAxis", [](TypeBuilder<OrbitAxis>& t) {
    t.Field("Value", &OrbitAxis::Value)
        .Field("m_MaxSpeed", &OrbitAxis::m_MaxSpeed)
        .Field("m_AccelTime", &OrbitAxis::m_AccelTime)
        .Field("m_DecelTime", &OrbitAxis::m_DecelTime)
        .Field("m_InputAxisName", &OrbitAxis::m_InputAxisName)
        .Field("m_InputAxisValue", &OrbitAxis::m_InputAxisValue)
        .Field("m_InvertInput", &OrbitAxis::m_InvertInput)
        .Field("m_MinValue", &OrbitAxis::m_MinValue)
        .Field("m_MaxValue", &OrbitAxis::m_MaxValue)
        .Field("m_Wrap", &OrbitAxis::m_Wrap);
});

}  // namespace

}  // namespace engine
