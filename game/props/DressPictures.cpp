// The dressing panel's icons: white shapes on a transparent background that the button's image
// tints.

#include <algorithm>
#include <cmath>

#include "engine/render/Textures.h"

namespace game {
namespace {

using namespace engine::paint;
using engine::Color;

constexpr int kSprite = 64;

Color Dress(float u, float v) {
    // A bodice on two straps over a skirt that widens to the hem.
    const float x = std::abs(u - 0.5f);
    float d = std::max({x - 0.12f, 0.3f - v, v - 0.5f});
    const float hem = 0.12f + (v - 0.48f) / 0.37f * 0.2f;
    d = std::min(d, std::max({x - hem, 0.48f - v, v - 0.85f}));
    d = std::min(d, Segment(x, v, 0.09f, 0.3f, 0.09f, 0.15f) - 0.025f);
    return Shape(Inside(d, 0.02f));
}

Color Shirt(float u, float v) {
    // A short-sleeved shirt with a round neck.
    const float x = std::abs(u - 0.5f);
    float d = std::max({x - 0.18f, 0.25f - v, v - 0.85f});
    d = std::min(d, Segment(x, v, 0.15f, 0.28f, 0.36f, 0.46f) - 0.07f);
    d = std::max(d, 0.09f - std::hypot(x, v - 0.22f));
    return Shape(Inside(d, 0.02f));
}

const bool kRegistered = [] {
    engine::RegisterBuiltinTexture("Dress", kSprite, Dress);
    engine::RegisterBuiltinTexture("Shirt", kSprite, Shirt);
    return true;
}();

}  // namespace
}  // namespace game
