#pragma once

namespace game {

/// A float range. Nothing keeps min below max.
class MinMax {
public:
    float min = 0.0f;
    float max = 0.0f;

    MinMax() = default;
    MinMax(float minValue, float maxValue) : min(minValue), max(maxValue) {}

    float Min() const { return min; }
    void SetMin(float value) { min = value; }
    float Max() const { return max; }
    void SetMax(float value) { max = value; }
    /// A uniformly drawn value from min to max, both included.
    float RandomValue() const;
    float Clamp(float value) const;
};

/// Editor bounds of a MinMax setting's two-handle slider; no effect at run time. Registrations
/// pass its bounds to TypeBuilder::Range.
class MinMaxSliderAttribute {
public:
    float Min;
    float Max;
    constexpr MinMaxSliderAttribute(float min, float max) : Min(min), Max(max) {}
};

}  // namespace game
