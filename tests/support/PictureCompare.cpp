/*
 * Measures how alike two pictures are, and how bright one is, as numbers that a test can set
 * limits on. MeanDifference compares the stored colour bytes pixel by pixel, while
 * StructuralSimilarity compares small grey versions window by window. Both ask SameSize first and
 * return a fixed score when it says no. BrightnessOf uses the same Luma weights as the grey
 * versions but reads the picture at full size.
 */
#include "tests/support/PictureCompare.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace testing_support {
namespace {

constexpr int kGreyWidth = 160;
constexpr int kGreyHeight = 90;
constexpr int kWindow = 8;

// The weights add up to 1, so the result stays within 0 to 1 when the channels do.
float Luma(const engine::Bitmap& picture, int x, int y) {
    const engine::Color c = picture.At(x, y);
    return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z;
}

/// The picture in grey, shrunk to kGreyWidth × kGreyHeight by averaging.
std::vector<float> Grey(const engine::Bitmap& picture) {
    std::vector<float> grey(kGreyWidth * kGreyHeight, 0.0f);
    std::vector<int> counts(grey.size(), 0);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // The row is divided down to a whole number before it is multiplied by the grid width,
            // so the order of the operations matters. In a 1920 × 1080 picture, pixel (1919, 1079)
            // gives row 89 and column 159, thus 89 * 160 + 159 = 14399, the last cell.
            const size_t i = static_cast<size_t>(y * kGreyHeight / picture.height * kGreyWidth +
                                                 x * kGreyWidth / picture.width);
            grey[i] += Luma(picture, x, y);
            ++counts[i];
        }
    }
    for (size_t i = 0; i < grey.size(); ++i) {
        // A picture smaller than the grid leaves some cells without a pixel; they stay 0 instead
        // of dividing by zero.
        grey[i] = counts[i] > 0 ? grey[i] / static_cast<float>(counts[i]) : 0.0f;
    }
    return grey;
}

// Empty pictures never count as the same size, which keeps MeanDifference from dividing by a pixel
// count of zero.
bool SameSize(const engine::Bitmap& a, const engine::Bitmap& b) {
    return a.width == b.width && a.height == b.height && !a.empty();
}

}  // namespace

float MeanDifference(const engine::Bitmap& a, const engine::Bitmap& b) {
    if (!SameSize(a, b)) {
        return 1.0f;
    }
    double sum = 0.0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            sum += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
        }
    }
    // The divisor is the largest possible sum, with alpha left out. If one channel differs by 51
    // in every pixel, the result is 51 / 765, about 0.067.
    return static_cast<float>(sum / (255.0 * 3.0 * static_cast<double>(a.rgba.size() / 4)));
}

float StructuralSimilarity(const engine::Bitmap& a, const engine::Bitmap& b) {
    if (!SameSize(a, b)) {
        return 0.0f;
    }
    const std::vector<float> ga = Grey(a);
    const std::vector<float> gb = Grey(b);
    // The usual constants for values from 0 to 1.
    constexpr double c1 = 0.01 * 0.01;
    // Together with c1 this keeps the quotient defined for flat windows: two black ones give c1 *
    // c2 / (c1 * c2) = 1.
    constexpr double c2 = 0.03 * 0.03;
    double total = 0.0;
    int windows = 0;
    // Windows overlap by half, starting every 4 cells: 21 rows of 39, so 819 in all.
    for (int y0 = 0; y0 + kWindow <= kGreyHeight; y0 += kWindow / 2) {
        for (int x0 = 0; x0 + kWindow <= kGreyWidth; x0 += kWindow / 2) {
            double ma = 0.0, mb = 0.0;
            for (int y = y0; y < y0 + kWindow; ++y) {
                for (int x = x0; x < x0 + kWindow; ++x) {
                    ma += ga[y * kGreyWidth + x];
                    mb += gb[y * kGreyWidth + x];
                }
            }
            constexpr double n = kWindow * kWindow;
            ma /= n;
            mb /= n;
            double va = 0.0, vb = 0.0, cov = 0.0;
            for (int y = y0; y < y0 + kWindow; ++y) {
                for (int x = x0; x < x0 + kWindow; ++x) {
                    const double da = ga[y * kGreyWidth + x] - ma;
                    const double db = gb[y * kGreyWidth + x] - mb;
                    va += da * da;
                    vb += db * db;
                    cov += da * db;
                }
            }
            va /= n - 1;
            vb /= n - 1;
            cov /= n - 1;
            total +=
                ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            ++windows;
        }
    }
    return static_cast<float>(total / windows);
}

Brightness BrightnessOf(const engine::Bitmap& picture) {
    double sum = 0.0;
    double squares = 0.0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const double luma = Luma(picture, x, y);
            sum += luma;
            squares += luma * luma;
        }
    }
    const double n = static_cast<double>(picture.width) * picture.height;
    const double mean = n > 0 ? sum / n : 0.0;
    // The variance is the mean of the squares less the square of the mean, which needs only one
    // pass. Half the pixels at 0 and half at 1 give 0.5 - 0.25 = 0.25. A picture without pixels
    // gives 0 for both.
    return {static_cast<float>(mean), static_cast<float>(n > 0 ? squares / n - mean * mean : 0.0)};
}

}  // namespace testing_support
