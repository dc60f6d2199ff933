/*
 * Keeps a slider's value within its bounds when it is set, and registers the type.
 */
#include "engine/ui/Slider.h"

#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace engine {

void Slider::SetValue(float v) {
    // Swapped bounds are ordered first: with minValue 10 and maxValue 0, setting 12 stores 10.
    value_ = minValue <= maxValue ? Clamp(v, minValue, maxValue) : Clamp(v, maxValue, minValue);
}

float Slider::normalizedValue() const {
    return InverseLerp(minValue, maxValue, value_);
}

namespace {

const bool kRegistered = RegisterType<Slider, Behaviour>("Slider", [](TypeBuilder<Slider>& t) {
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Method("SetValue", &Slider::SetValue);
});

}  // namespace

}  // namespace engine
