#include "engine/ui/Slider.h"

#include "engine/math/Math.h"

namespace engine {

void Slider::SetValue(float v) {
    value_ = minValue <= maxValue ? Clamp(v, minValue, maxValue) : Clamp(v, maxValue, minValue);
}

float Slider::normalizedValue() const {
    return InverseLerp(minValue, maxValue, value_);
}

}  // namespace engine
