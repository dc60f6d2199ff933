#pragma once

#include "engine/render/Bitmap.h"

namespace testing_support {

/// Mean of the absolute differences of two pictures' red, green and blue values, from 0 (the
/// same) to 1; 1 when their sizes differ.
float MeanDifference(const engine::Bitmap& a, const engine::Bitmap& b);

/// The structural similarity of two pictures of the same size, from about 0 (nothing alike) to
/// 1 (the same): both are taken to grey and shrunk to 160 × 90, and the similarity of means,
/// contrasts and structure is averaged over 8 × 8 windows. 0 when their sizes differ.
float StructuralSimilarity(const engine::Bitmap& a, const engine::Bitmap& b);

/// The mean brightness (0 to 1) and its variance over the picture.
struct Brightness {
    float mean = 0.0f;
    float variance = 0.0f;
};
Brightness BrightnessOf(const engine::Bitmap& picture);

}  // namespace testing_support
