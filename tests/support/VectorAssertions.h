#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"

namespace testing_support {

/// Passes when `actual` is finite and within `tolerance` (a distance) of `expected`.
inline testing::AssertionResult Near(const engine::Vec3& actual, const engine::Vec3& expected,
                                     float tolerance = 1e-4f) {
    // The tolerance bounds the whole distance, not each axis: with 1e-4, being off by 0.00008 on
    // two axes gives about 0.000113 and fails.
    if (std::isfinite(actual.x) && std::isfinite(actual.y) && std::isfinite(actual.z) &&
        engine::Distance(actual, expected) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

/// The distance between two points across the ground: their heights are left out.
inline float GroundDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace testing_support
