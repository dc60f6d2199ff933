/*
 * Turns the progress of a blend into a weight and mixes two camera states by it. CameraBrain
 * passes the result of Weight on to Interpolate, and both clamp, so a blend cannot overshoot
 * either end.
 */
#include "engine/cameras/CameraBlend.h"

#include <algorithm>

#include "engine/cameras/CameraState.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// Example: keys (0, 0), (0.5, 0.8), (1, 1) at t = 0.25 give 0.4. Two keys at one time make a step,
// and at exactly that time the earlier one counts.
float CurveAt(const std::vector<Vec2>& keys, float t) {
    if (keys.empty()) {
        return t;
    }
    if (t <= keys.front().x) {
        return keys.front().y;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].x) {
            const Vec2 a = keys[i - 1];
            const Vec2 b = keys[i];
            return b.x > a.x ? Lerp(a.y, b.y, (t - a.x) / (b.x - a.x)) : b.y;
        }
    }
    return keys.back().y;
}

}  // namespace

float CameraBlendDefinition::Weight(float progress) const {
    const float t = Clamp01(progress);
    switch (m_Style) {
        case Style::Cut:
            return 1.0f;
        case Style::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
        case Style::EaseIn:
            // Hermite curve from slope 0 to slope 1.
            return t * t * (2.0f - t);
        // EaseIn mirrored, 1 - EaseIn(1 - t): at t = 0.5 EaseIn gives 0.375 and this gives 0.625.
        case Style::EaseOut:
            return t * (1.0f + t - t * t);
        case Style::Custom:
            // Key weights are free numbers, so the curve's result is clamped here.
            return Clamp01(CurveAt(m_CustomCurve, t));
        case Style::Linear:
            break;
    }
    // Linear, and any style number a file may hold that is not one of the above.
    return t;
}

CameraState Interpolate(const CameraState& a, const CameraState& b, float weight) {
    const float w = Clamp01(weight);
    return {Lerp(a.position, b.position, w), Slerp(a.rotation, b.rotation, w),
            Lerp(a.fieldOfView, b.fieldOfView, w)};
}

namespace {

using Blend = CameraBlendDefinition;
const bool kRegistered = RegisterRecord<Blend>("CameraBlendDefinition", [](TypeBuilder<Blend>& t) {
    t.Field("m_Style", &Blend::m_Style)
        .Field("m_Time", &Blend::m_Time)
        .Field("m_CustomCurve", &Blend::m_CustomCurve);
});

}  // namespace

}  // namespace engine
