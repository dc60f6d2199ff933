/*
 * Gives gtest a vector comparison whose failure message prints both vectors.
 */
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

}  // namespace testing_support
