/*
 * Draws from or clamps to a range whose ends may be reversed.
 */
#include "game/character/MinMax.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

namespace game {

float MinMax::RandomValue() const {
    // Reversed ends are swapped for the draw.
    return min <= max ? engine::Random::Range(min, max) : engine::Random::Range(max, min);
}

float MinMax::Clamp(float value) const {
    // If min exceeds max, the result is min: 5 and 2 give 5.
    return std::max(min, std::min(value, max));
}

namespace {
const bool kRegistered = engine::RegisterRecord<MinMax>(
    "MinMax", [](auto& t) { t.Field("min", &MinMax::min).Field("max", &MinMax::max); });
}  // namespace

}  // namespace game
