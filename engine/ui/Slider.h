#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

/// A bar with a value between minValue and maxValue (0 and 1 unless set).
class Slider final : public Behaviour {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;

    float value() const { return value_; }
    /// Clamps into [minValue, maxValue].
    void SetValue(float v);
    /// Where the value lies between the bounds, 0 to 1.
    float normalizedValue() const;

private:
    float value_ = 0.0f;
};

}  // namespace engine
