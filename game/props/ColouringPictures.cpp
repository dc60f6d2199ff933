// The colouring mini-game's pictures (see DrawingController): each fruit once as an outline to
// colour in (dark lines, white inside, transparent around it) and once in its own colours.

#include <algorithm>
#include <cmath>

#include "engine/render/Textures.h"

namespace game {
namespace {

using namespace engine::paint;
using engine::Color;

constexpr int kPicture = 256;
constexpr float kLine = 0.012f;

// The fruit shapes as signed distances (negative inside).

float MangoDistance(float u, float v) {
    // An ellipse leaning to the right.
    const float c = std::cos(0.45f);
    const float n = std::sin(0.45f);
    const float x = (u - 0.5f) * c - (v - 0.56f) * n;
    const float y = (u - 0.5f) * n + (v - 0.56f) * c;
    return (std::hypot(x / 0.27f, y / 0.38f) - 1.0f) * 0.27f;
}

float AppleDistance(float u, float v) {
    return std::min(std::hypot(u - 0.39f, v - 0.58f) - 0.27f,
                    std::hypot(u - 0.61f, v - 0.58f) - 0.27f);
}

float BananaDistance(float u, float v) {
    // A crescent: inside one circle, outside a second one above it, cut off at both tips.
    const float outer = std::hypot(u - 0.5f, v + 0.1f) - 0.78f;
    const float inner = 0.8f - std::hypot(u - 0.5f, v + 0.3f);
    return std::max({outer, inner, std::abs(u - 0.5f) - 0.4f});
}

/// A fruit's shape, its stalk's line from (ax, ay) to (bx, by), and its ripe colour.
struct Fruit {
    float (*distance)(float, float);
    float ax, ay, bx, by;
    Color ripe;
};

/// The fruit filled with `fill` inside an ink outline and stalk.
Painter Drawn(Fruit fruit, Color fill) {
    return [fruit, fill](float u, float v) {
        const Color ink{0.12f, 0.1f, 0.1f, 1.0f};
        const float d = fruit.distance(u, v);
        Color c{fill[0], fill[1], fill[2], Inside(d, 0.004f)};
        const float line = std::max(Inside(std::abs(d) - kLine, 0.004f),
                                    Stroke(u, v, fruit.ax, fruit.ay, fruit.bx, fruit.by, 0.02f));
        return Over(c, ink, line);
    };
}

void Register(const char* outline, const char* coloured, const Fruit& fruit) {
    engine::RegisterBuiltinTexture(outline, kPicture, Drawn(fruit, Color{1.0f, 1.0f, 1.0f, 1.0f}));
    engine::RegisterBuiltinTexture(coloured, kPicture, Drawn(fruit, fruit.ripe));
}

const bool kRegistered = [] {
    Register("Colouring Mango", "Coloured Mango",
             {MangoDistance, 0.44f, 0.2f, 0.4f, 0.08f, {1.0f, 0.72f, 0.15f, 1.0f}});
    Register("Colouring Apple", "Coloured Apple",
             {AppleDistance, 0.5f, 0.34f, 0.54f, 0.14f, {0.86f, 0.12f, 0.12f, 1.0f}});
    Register("Colouring Banana", "Coloured Banana",
             {BananaDistance, 0.9f, 0.44f, 0.95f, 0.36f, {1.0f, 0.88f, 0.2f, 1.0f}});
    return true;
}();

}  // namespace
}  // namespace game
