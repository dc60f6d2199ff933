/*
 * Turns a colour function into a bitmap and supplies the pieces such functions are made of. Hash
 * feeds Noise, and Noise feeds Fractal, for patterns; Disc, Box and Stroke each work out a signed
 * distance and pass it to Inside for a coverage. Nothing here keeps state, so the same arguments
 * give the same picture.
 */
#include "engine/render/Painting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::paint {

Bitmap Paint(int size, const Painter& paint) {
    Bitmap image;
    image.width = size;
    image.height = size;
    image.rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    const float inv = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Half a pixel is added to reach the centre: in a picture 4 wide, column 0 is painted
            // at u = 0.125.
            const Color c =
                paint((static_cast<float>(x) + 0.5f) * inv, (static_cast<float>(y) + 0.5f) * inv);
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
            // Clamped before the conversion, since a value outside 0 to 255 would not fit the
            // byte; 0.5 becomes 127.5 and rounds to 128.
            for (int i = 0; i < 4; ++i) {
                image.rgba[at + static_cast<size_t>(i)] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
            }
        }
    }
    return image;
}

float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow by definition, and negative coordinates convert to it
    // without trouble.
    auto h = static_cast<std::uint32_t>(x) * 374761393u +
             static_cast<std::uint32_t>(y) * 668265263u +
             static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still
    // below 1.
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000);
}

float Noise(float u, float v, int period, int seed) {
    const float x = u * static_cast<float>(period);
    const float y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    // Smoothstep weights have no slope at either end, so neighbouring cells meet without a crease;
    // fx = 0.2 gives 0.104.
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    auto at = [&](int i, int j) {
        // The remainder of a negative number is negative in C++, hence the second step: with
        // period 4, -1 wraps to 3 and 4 wraps to 0.
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

float Fractal(float u, float v, int period, int seed) {
    // The weights 4, 2 and 1 add up to the divisor 7, which keeps the sum within 0 to 1. Each
    // octave has its own seed so that their lattice values differ.
    return (Noise(u, v, period, seed) * 4.0f + Noise(u, v, period * 2, seed + 1) * 2.0f +
            Noise(u, v, period * 4, seed + 2)) /
           7.0f;
}

Color Grey(float value) {
    return {value, value, value, 1.0f};
}

Color Shape(float coverage) {
    return {1.0f, 1.0f, 1.0f, std::clamp(coverage, 0.0f, 1.0f)};
}

Color Over(const Color& below, const Color& top, float coverage) {
    return Lerp(below, top, std::clamp(coverage, 0.0f, 1.0f));
}

Color Landscape(float v, float ground) {
    // Each half blends over its own height: with ground at 0.6, v = 0.3 is halfway down the sky
    // and v = 0.8 halfway down the meadow.
    if (v < ground) {
        return Lerp(Color{0.45f, 0.72f, 0.95f, 1.0f}, Color{0.8f, 0.9f, 0.98f, 1.0f}, v / ground);
    }
    return Lerp(Color{0.5f, 0.78f, 0.38f, 1.0f}, Color{0.36f, 0.62f, 0.28f, 1.0f},
                (v - ground) / (1.0f - ground));
}

float Inside(float distance, float soft) {
    // The edge itself gets 0.5, and the ramp reaches 1 and 0 half of soft to either side. With
    // soft = 0.012, a point 0.003 outside gets 0.25.
    return std::clamp(0.5f - distance / soft, 0.0f, 1.0f);
}

float Segment(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax;
    const float dy = by - ay;
    // The nearest point's place along the segment, held to its ends so that strokes get round
    // caps. The two ends must differ, as the divisor is the squared length.
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - ax - dx * t, py - ay - dy * t);
}

float Disc(float u, float v, float cx, float cy, float r) {
    return Inside(std::hypot(u - cx, v - cy) - r, 0.012f);
}

float Box(float u, float v, float x0, float y0, float x1, float y1) {
    // The largest of the four side distances is negative only inside all four sides. Past a corner
    // it is the larger overshoot, not the true distance, which keeps corners square.
    return Inside(std::max({x0 - u, u - x1, y0 - v, v - y1}), 0.008f);
}

float Stroke(float u, float v, float ax, float ay, float bx, float by, float w) {
    return Inside(Segment(u, v, ax, ay, bx, by) - w, 0.01f);
}

}  // namespace engine::paint
