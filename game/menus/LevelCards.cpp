// The level selection's card illustrations: opaque, in their own colours.

#include <cmath>

#include "engine/render/Textures.h"

namespace game {
namespace {

using namespace engine::paint;
using engine::Color;

// One size serves all six cards; the painters work in fractions of the picture, so no coordinate
// depends on it.
constexpr int kPicture = 128;

// Builds the colour of one point by starting from the landscape and laying each shape over the
// result so far, so a later line covers an earlier one. The other painters work the same way. v
// grows downwards: the backrest at 0.4 is above the seat at 0.56.
Color Bench(float u, float v) {
    const Color wood{0.62f, 0.4f, 0.22f, 1.0f};
    Color c = Landscape(v, 0.62f);
    // Backrest, seat and legs.
    c = Over(c, wood, Box(u, v, 0.2f, 0.4f, 0.8f, 0.47f));
    c = Over(c, wood, Box(u, v, 0.18f, 0.56f, 0.82f, 0.62f));
    // The legs start at the backrest's lower edge, 0.47, and come last, so their darker wood
    // crosses the seat. They span 0.24 to 0.28 and 0.72 to 0.76, which leaves 0.24 free on either
    // side.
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
    // A stripe is 0.05 wide: u = 0.52 gives 5.2, whose fraction 0.2 is red, while u = 0.57 gives
    // 0.7, which is white. The awning must follow the wall, as it overlaps the wall's top from
    // 0.32 to 0.38.
    c = Over(c, red ? Color{0.86f, 0.2f, 0.22f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 1.0f},
             Box(u, v, 0.14f, 0.26f, 0.86f, 0.38f));
    // The door ends at 0.8 with the wall; the window stops at 0.66, clear of the ground.
    c = Over(c, Color{0.45f, 0.28f, 0.15f, 1.0f}, Box(u, v, 0.26f, 0.52f, 0.4f, 0.8f));
    c = Over(c, Color{0.55f, 0.8f, 0.95f, 1.0f}, Box(u, v, 0.5f, 0.48f, 0.74f, 0.66f));
    return c;
}

Color Chat(float u, float v) {
    Color c = engine::Lerp(Color{0.98f, 0.85f, 0.9f, 1.0f}, Color{0.95f, 0.7f, 0.8f, 1.0f}, v);
    // Two speech bubbles with tails, the second answering the first.
    const float first = std::min(std::hypot((u - 0.38f) / 0.26f, (v - 0.36f) / 0.16f) - 1.0f,
                                 Segment(u, v, 0.3f, 0.46f, 0.2f, 0.58f) * 8.0f - 0.25f);
    // The minimum joins ellipse and tail into one shape that is negative inside. The ellipse part
    // is -1 at its centre and 0 on its rim; the tail part reaches 0 at 0.25 / 8, about 0.031, from
    // its line. The factor 8 brings the tail nearer the ellipse's scale, so one edge softness
    // suits both.
    c = Over(c, Color{1.0f, 1.0f, 1.0f, 1.0f}, Inside(first, 0.05f));
    const float second = std::min(std::hypot((u - 0.64f) / 0.24f, (v - 0.66f) / 0.14f) - 1.0f,
                                  Segment(u, v, 0.72f, 0.76f, 0.82f, 0.88f) * 8.0f - 0.25f);
    c = Over(c, Color{0.45f, 0.7f, 0.95f, 1.0f}, Inside(second, 0.05f));
    // Dots at u = 0.3, 0.38 and 0.46, centred on the first bubble, whose middle is (0.38, 0.36).
    for (int i = 0; i < 3; ++i) {
        c = Over(c, Color{0.4f, 0.4f, 0.45f, 1.0f},
                 Disc(u, v, 0.3f + 0.08f * static_cast<float>(i), 0.36f, 0.025f));
    }
    return c;
}

Color Car(float u, float v) {
    Color c = Landscape(v, 0.6f);
    // The road goes in before the car, so that the wheels, which reach from 0.63 to 0.81, stand on
    // it instead of being covered.
    c = Over(c, Color{0.4f, 0.4f, 0.43f, 1.0f}, Box(u, v, 0.0f, 0.72f, 1.0f, 0.9f));
    // Body, cabin with a window, and two wheels.
    const Color paint{0.2f, 0.45f, 0.85f, 1.0f};
    c = Over(c, paint, Box(u, v, 0.14f, 0.5f, 0.86f, 0.7f));
    // The cabin reaches down to 0.52, a little into the body that starts at 0.5, so no gap can
    // show between them.
    c = Over(c, paint, Box(u, v, 0.3f, 0.36f, 0.66f, 0.52f));
    c = Over(c, Color{0.7f, 0.88f, 0.98f, 1.0f}, Box(u, v, 0.35f, 0.4f, 0.61f, 0.5f));
    for (const float x : {0.3f, 0.7f}) {
        c = Over(c, Color{0.12f, 0.12f, 0.14f, 1.0f}, Disc(u, v, x, 0.72f, 0.09f));
    }
    return c;
}

Color Parcel(float u, float v) {
    Color c = Landscape(v, 0.66f);
    // A parcel tied with string, and the pet trotting beside it.
    c = Over(c, Color{0.72f, 0.5f, 0.28f, 1.0f}, Box(u, v, 0.16f, 0.4f, 0.58f, 0.78f));
    // A darker strip over the top 0.06 of the parcel. It comes before the string, which has to run
    // across it.
    c = Over(c, Color{0.62f, 0.42f, 0.22f, 1.0f}, Box(u, v, 0.16f, 0.4f, 0.58f, 0.46f));
    const Color string{0.95f, 0.9f, 0.78f, 1.0f};
    // Both strings cross the middle of the parcel: 0.37 is halfway from 0.16 to 0.58, and 0.59 is
    // halfway from 0.4 to 0.78.
    c = Over(c, string, Box(u, v, 0.35f, 0.4f, 0.39f, 0.78f));
    c = Over(c, string, Box(u, v, 0.16f, 0.57f, 0.58f, 0.61f));
    const Color fur{0.45f, 0.3f, 0.18f, 1.0f};
    c = Over(c, fur, Box(u, v, 0.64f, 0.62f, 0.86f, 0.72f));
    c = Over(c, fur, Disc(u, v, 0.86f, 0.58f, 0.07f));
    // The tail: subtracting 0.015 from the distance to a line turns the line into a band about
    // 0.03 wide.
    c = Over(c, fur, Inside(Segment(u, v, 0.64f, 0.64f, 0.58f, 0.54f) - 0.015f, 0.01f));
    for (const float x : {0.67f, 0.83f}) {
        c = Over(c, fur, Box(u, v, x, 0.7f, x + 0.03f, 0.8f));
    }
    // The eye lies within the head's disc, so it has to be painted after the fur.
    return Over(c, Color{0.1f, 0.1f, 0.1f, 1.0f}, Disc(u, v, 0.88f, 0.56f, 0.012f));
}

Color Party(float u, float v) {
    Color c = engine::Lerp(Color{0.98f, 0.9f, 0.7f, 1.0f}, Color{0.96f, 0.72f, 0.55f, 1.0f}, v);
    // Balloons on strings over a table with a cake and its candle.
    const struct {
        float x, y;
        Color color;
    } balloons[] = {{0.22f, 0.24f, {0.9f, 0.25f, 0.3f, 1.0f}},
                    {0.5f, 0.16f, {0.3f, 0.55f, 0.95f, 1.0f}},
                    {0.78f, 0.26f, {0.98f, 0.8f, 0.2f, 1.0f}}};
    // Each string is painted before its own balloon, whose lower rim at y + 0.11 hides the
    // string's start at y + 0.1. All three strings meet at (0.5, 0.62), inside the cake painted
    // further down, so their ends are hidden too.
    for (const auto& b : balloons) {
        c = Over(c, Color{0.5f, 0.5f, 0.5f, 1.0f},
                 Inside(Segment(u, v, b.x, b.y + 0.1f, 0.5f, 0.62f) - 0.005f, 0.005f));
        c = Over(c, b.color, Inside(std::hypot((u - b.x) / 0.09f, (v - b.y) / 0.11f) - 1.0f, 0.1f));
    }
    c = Over(c, Color{0.55f, 0.34f, 0.18f, 1.0f}, Box(u, v, 0.08f, 0.74f, 0.92f, 0.8f));
    for (const float x : {0.14f, 0.82f}) {
        c = Over(c, Color{0.45f, 0.27f, 0.14f, 1.0f}, Box(u, v, x, 0.8f, x + 0.04f, 0.98f));
    }
    c = Over(c, Color{1.0f, 0.97f, 0.94f, 1.0f}, Box(u, v, 0.34f, 0.6f, 0.66f, 0.74f));
    // The icing recolours the top 0.04 of the cake and therefore follows it; the candle then
    // stands on the cake's upper edge at 0.6.
    c = Over(c, Color{0.95f, 0.5f, 0.65f, 1.0f}, Box(u, v, 0.34f, 0.6f, 0.66f, 0.64f));
    c = Over(c, Color{0.4f, 0.7f, 0.95f, 1.0f}, Box(u, v, 0.49f, 0.52f, 0.51f, 0.6f));
    return Over(c, Color{1.0f, 0.75f, 0.2f, 1.0f}, Disc(u, v, 0.5f, 0.5f, 0.018f));
}

// The registrations run while this constant is initialised; the returned true only gives it a
// value.
const bool kRegistered = [] {
    engine::RegisterBuiltinTexture("Level Bench", kPicture, Bench);
    engine::RegisterBuiltinTexture("Level Shop", kPicture, Shop);
    engine::RegisterBuiltinTexture("Level Chat", kPicture, Chat);
    engine::RegisterBuiltinTexture("Level Car", kPicture, Car);
    engine::RegisterBuiltinTexture("Level Parcel", kPicture, Parcel);
    engine::RegisterBuiltinTexture("Level Party", kPicture, Party);
    return true;
}();

}  // namespace
}  // namespace game
