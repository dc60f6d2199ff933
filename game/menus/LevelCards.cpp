// The level selection's card illustrations: opaque, in their own colours.

#include <cmath>

#include "engine/render/Textures.h"

namespace game {
namespace {

using namespace engine::paint;
using engine::Color;

constexpr int kPicture = 128;

Color Bench(float u, float v) {
    const Color wood{0.62f, 0.4f, 0.22f, 1.0f};
    Color c = Landscape(v, 0.62f);
    // Backrest, seat and legs.
    c = Over(c, wood, Box(u, v, 0.2f, 0.4f, 0.8f, 0.47f));
    c = Over(c, wood, Box(u, v, 0.18f, 0.56f, 0.82f, 0.62f));
    for (const float x : {0.24f, 0.72f}) {
        c = Over(c, Color{0.35f, 0.22f, 0.12f, 1.0f}, Box(u, v, x, 0.47f, x + 0.04f, 0.78f));
    }
    return c;
}

Color Shop(float u, float v) {
    Color c = Landscape(v, 0.78f);
    c = Over(c, Color{0.95f, 0.86f, 0.7f, 1.0f}, Box(u, v, 0.18f, 0.32f, 0.82f, 0.8f));
    // A striped awning over a door and a shop window.
    const bool red = std::fmod(u * 10.0f, 1.0f) < 0.5f;
    c = Over(c, red ? Color{0.86f, 0.2f, 0.22f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 1.0f},
             Box(u, v, 0.14f, 0.26f, 0.86f, 0.38f));
    c = Over(c, Color{0.45f, 0.28f, 0.15f, 1.0f}, Box(u, v, 0.26f, 0.52f, 0.4f, 0.8f));
    c = Over(c, Color{0.55f, 0.8f, 0.95f, 1.0f}, Box(u, v, 0.5f, 0.48f, 0.74f, 0.66f));
    return c;
}

Color Chat(float u, float v) {
    Color c = engine::Lerp(Color{0.98f, 0.85f, 0.9f, 1.0f}, Color{0.95f, 0.7f, 0.8f, 1.0f}, v);
    // Two speech bubbles with tails, the second answering the first.
    const float first = std::min(std::hypot((u - 0.38f) / 0.26f, (v - 0.36f) / 0.16f) - 1.0f,
                                 Segment(u, v, 0.3f, 0.46f, 0.2f, 0.58f) * 8.0f - 0.25f);
    c = Over(c, Color{1.0f, 1.0f, 1.0f, 1.0f}, Inside(first, 0.05f));
    const float second = std::min(std::hypot((u - 0.64f) / 0.24f, (v - 0.66f) / 0.14f) - 1.0f,
                                  Segment(u, v, 0.72f, 0.76f, 0.82f, 0.88f) * 8.0f - 0.25f);
    c = Over(c, Color{0.45f, 0.7f, 0.95f, 1.0f}, Inside(second, 0.05f));
    for (int i = 0; i < 3; ++i) {
        c = Over(c, Color{0.4f, 0.4f, 0.45f, 1.0f},
                 Disc(u, v, 0.3f + 0.08f * static_cast<float>(i), 0.36f, 0.025f));
    }
    return c;
}

Color Car(float u, float v) {
    Color c = Landscape(v, 0.6f);
    c = Over(c, Color{0.4f, 0.4f, 0.43f, 1.0f}, Box(u, v, 0.0f, 0.72f, 1.0f, 0.9f));
    // Body, cabin with a window, and two wheels.
    const Color paint{0.2f, 0.45f, 0.85f, 1.0f};
    c = Over(c, paint, Box(u, v, 0.14f, 0.5f, 0.86f, 0.7f));
    c = Over(c, paint, Box(u, v, 0.3f, 0.36f, 0.66f, 0.52f));
    c = Over(c, Color{0.7f, 0.88f, 0.98f, 1.0f}, Box(u, v, 0.35f, 0.4f, 0.61f, 0.5f));
    for (const float x : {0.3f, 0.7f}) {
        c = Over(c, Color{0.12f, 0.12f, 0.14f, 1.0f}, Disc(u, v, x, 0.72f, 0.09f));
    }
    return c;
}

const bool kRegistered = [] {
    engine::RegisterBuiltinTexture("Level Bench", kPicture, Bench);
    engine::RegisterBuiltinTexture("Level Shop", kPicture, Shop);
    engine::RegisterBuiltinTexture("Level Chat", kPicture, Chat);
    engine::RegisterBuiltinTexture("Level Car", kPicture, Car);
    return true;
}();

}  // namespace
}  // namespace game
