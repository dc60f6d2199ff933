// The HUD's icons, shared by the menus and the gameplay HUD: white shapes on a transparent
// background that the image's colour tints.

#include <algorithm>
#include <cmath>

#include "engine/render/Textures.h"

namespace game {
namespace {

using namespace engine::paint;
using engine::Color;

constexpr int kSprite = 64;

/// Signed distance to the star with five points around the centre.
float StarDistance(float x, float y, float outer, float inner) {
    float best = 1e9f;
    bool inside = false;
    // The star's outline as ten points, crossing-tested for inside.
    float px[10];
    float py[10];
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        px[i] = std::cos(a) * r;
        py[i] = std::sin(a) * r;
    }
    for (int i = 0, j = 9; i < 10; j = i++) {
        best = std::min(best, Segment(x, y, px[j], py[j], px[i], py[i]));
        if ((py[i] > y) != (py[j] > y) &&
            x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) {
            inside = !inside;
        }
    }
    return inside ? -best : best;
}

Color Star(float u, float v) {
    return Shape(Inside(StarDistance(u - 0.5f, v - 0.53f, 0.46f, 0.2f), 0.02f));
}

Color Coin(float u, float v) {
    const float r = std::hypot(u - 0.5f, v - 0.5f);
    const float disc = Inside(r - 0.45f, 0.02f);
    const float rim = Inside(std::abs(r - 0.34f) - 0.025f, 0.02f);
    const float shade = 1.0f - 0.3f * rim;
    return Color{shade, shade, shade, disc};
}

Color Pause(float u, float v) {
    const float bar = std::min(std::abs(u - 0.35f), std::abs(u - 0.65f)) - 0.08f;
    return Shape(Inside(std::max(bar, std::abs(v - 0.5f) - 0.3f), 0.02f));
}

Color Play(float u, float v) {
    // A triangle pointing right.
    const float left = 0.3f - u;
    const float slope = std::abs(v - 0.5f) * 1.6f + (u - 0.75f) * 0.8f;
    return Shape(Inside(std::max(left, slope), 0.02f));
}

Color Hand(float u, float v) {
    // A palm with four fingers and a thumb, as a touch hint.
    float d = std::hypot((u - 0.5f) / 0.22f, (v - 0.68f) / 0.2f) - 1.0f;
    d *= 0.2f;
    for (int i = 0; i < 4; ++i) {
        const float x = 0.34f + 0.107f * static_cast<float>(i);
        d = std::min(d, Segment(u, v, x, 0.62f, x, 0.2f + 0.04f * std::abs(1.5f - i)) - 0.045f);
    }
    d = std::min(d, Segment(u, v, 0.3f, 0.72f, 0.16f, 0.5f) - 0.05f);
    return Shape(Inside(d, 0.02f));
}

Color PointingHand(float u, float v) {
    // A fist with the index finger up, its tip at the top centre: the spot it points at.
    float d = std::hypot((u - 0.52f) / 0.24f, (v - 0.7f) / 0.2f) - 1.0f;
    d *= 0.2f;
    d = std::min(d, Segment(u, v, 0.44f, 0.6f, 0.44f, 0.1f) - 0.06f);
    d = std::min(d, Segment(u, v, 0.3f, 0.66f, 0.2f, 0.52f) - 0.05f);
    for (int i = 0; i < 3; ++i) {
        const float x = 0.54f + 0.09f * static_cast<float>(i);
        d = std::min(d, Segment(u, v, x, 0.56f, x, 0.62f) - 0.05f);
    }
    return Shape(Inside(d, 0.02f));
}

Color Info(float u, float v) {
    // A lower-case i: a dot over a stem.
    const float dot = std::hypot(u - 0.5f, v - 0.22f) - 0.08f;
    const float stem = Segment(u, v, 0.5f, 0.4f, 0.5f, 0.8f) - 0.07f;
    return Shape(Inside(std::min(dot, stem), 0.02f));
}

Color Check(float u, float v) {
    const float d = std::min(Segment(u, v, 0.2f, 0.52f, 0.42f, 0.74f),
                             Segment(u, v, 0.42f, 0.74f, 0.82f, 0.28f));
    return Shape(Inside(d - 0.07f, 0.02f));
}

const bool kRegistered = [] {
    engine::RegisterBuiltinTexture("Star", kSprite, Star);
    engine::RegisterBuiltinTexture("Coin", kSprite, Coin);
    engine::RegisterBuiltinTexture("Pause", kSprite, Pause);
    engine::RegisterBuiltinTexture("Play", kSprite, Play);
    engine::RegisterBuiltinTexture("Hand", kSprite, Hand);
    engine::RegisterBuiltinTexture("Pointing Hand", kSprite, PointingHand);
    engine::RegisterBuiltinTexture("Info", kSprite, Info);
    engine::RegisterBuiltinTexture("Check", kSprite, Check);
    return true;
}();

}  // namespace
}  // namespace game
