#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

/// Colour along a line from 0 to 1: colour keys and alpha keys, each (value, time), blended
/// linearly between keys and held before the first and after the last. No keys: opaque white.
struct Gradient {
    struct ColorKey {
        Vec3 color{1.0f};
        float time = 0.0f;
    };
    struct AlphaKey {
        float alpha = 1.0f;
        float time = 0.0f;
    };
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;

    /// A gradient from one colour to another, alpha included.
    static Gradient Between(Color from, Color to);
    Color Evaluate(float t) const;
};

}  // namespace engine
