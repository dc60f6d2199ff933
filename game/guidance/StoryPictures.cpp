// The picture story's page illustrations (Story_Controller.StoryPage names them): opaque, in their
// own colours.

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/Textures.h"

namespace game {
namespace {

using namespace engine::paint;
using engine::Color;

// Size handed over with every painter. The painters work in fractions u and v, so a new size moves
// no shape.
constexpr int kPicture = 128;

// Each Over call paints on top of the ones before it, so the statements run from back to front. v
// grows downwards: the sun sits at v = 0.18, the foot of the walls at 0.78.
Color House(float u, float v) {
    Color c = Landscape(v, 0.72f);
    // The sun with a soft glow, top right.
    c = Over(c, Color{1.0f, 0.95f, 0.6f, 1.0f},
             0.5f * Inside(std::hypot(u - 0.8f, v - 0.18f) - 0.14f, 0.08f));
    c = Over(c, Color{1.0f, 0.84f, 0.2f, 1.0f}, Disc(u, v, 0.8f, 0.18f, 0.09f));
    // Walls, roof, door and window.
    c = Over(c, Color{0.96f, 0.88f, 0.72f, 1.0f}, Box(u, v, 0.2f, 0.48f, 0.62f, 0.78f));
    // Negative inside the roof. The slopes meet at u = 0.41, v = 0.3 and widen downwards; at v =
    // 0.49, where the next line cuts them off, the half width is 0.19 / 0.8 = 0.2375, so the eaves
    // reach about 0.03 past the walls on both sides.
    const float roof = std::max(0.3f - v, std::abs(u - 0.41f) * 0.8f - (v - 0.3f) * 1.0f);
    c = Over(c, Color{0.78f, 0.25f, 0.2f, 1.0f}, Inside(std::max(roof, v - 0.49f), 0.01f));
    c = Over(c, Color{0.5f, 0.3f, 0.16f, 1.0f}, Box(u, v, 0.27f, 0.6f, 0.37f, 0.78f));
    c = Over(c, Color{0.55f, 0.8f, 0.95f, 1.0f}, Box(u, v, 0.45f, 0.55f, 0.56f, 0.65f));
    return c;
}

Color Bicycle(float u, float v) {
    Color c = Landscape(v, 0.6f);
    const Color tyre{0.15f, 0.15f, 0.18f, 1.0f};
    const Color frame{0.85f, 0.15f, 0.15f, 1.0f};
    for (const float cx : {0.27f, 0.73f}) {
        // The outer abs turns a disc into a ring: the value is negative between radius 0.132 and
        // 0.168, so the landscape stays visible inside the wheel.
        c = Over(c, tyre, Inside(std::abs(std::hypot(u - cx, v - 0.68f) - 0.15f) - 0.018f, 0.01f));
    }
    // Frame: rear wheel, pedals, seat post, handlebar stem, front wheel.
    const float w = 0.016f;
    // The strokes are merged with max and painted once, so soft edges that overlap at a joint are
    // not blended twice.
    float f = std::max(
        {Stroke(u, v, 0.27f, 0.68f, 0.47f, 0.68f, w), Stroke(u, v, 0.47f, 0.68f, 0.4f, 0.48f, w),
         Stroke(u, v, 0.27f, 0.68f, 0.4f, 0.48f, w), Stroke(u, v, 0.4f, 0.48f, 0.66f, 0.48f, w),
         Stroke(u, v, 0.47f, 0.68f, 0.66f, 0.48f, w), Stroke(u, v, 0.73f, 0.68f, 0.64f, 0.4f, w)});
    c = Over(c, frame, f);
    c = Over(c, tyre,
             std::max(Stroke(u, v, 0.34f, 0.43f, 0.44f, 0.43f, 0.02f),
                      Stroke(u, v, 0.6f, 0.38f, 0.7f, 0.36f, 0.016f)));
    return c;
}

Color Tree(float u, float v) {
    Color c = Landscape(v, 0.7f);
    c = Over(c, Color{0.5f, 0.32f, 0.18f, 1.0f}, Box(u, v, 0.45f, 0.45f, 0.55f, 0.82f));
    // A crown of overlapping leaves, lighter at the top.
    const float crown = std::max({Disc(u, v, 0.5f, 0.3f, 0.2f), Disc(u, v, 0.34f, 0.42f, 0.15f),
                                  Disc(u, v, 0.66f, 0.42f, 0.15f)});
    // The blend towards the darker green grows with v: about 0.18 at the crown's top edge (v =
    // 0.1) and about 0.91 at v = 0.5.
    c = Over(
        c, engine::Lerp(Color{0.3f, 0.7f, 0.3f, 1.0f}, Color{0.15f, 0.48f, 0.2f, 1.0f}, v / 0.55f),
        crown);
    for (const auto& [x, y] :
         {std::pair{0.42f, 0.28f}, std::pair{0.6f, 0.36f}, std::pair{0.38f, 0.46f}}) {
        c = Over(c, Color{0.9f, 0.2f, 0.2f, 1.0f}, Disc(u, v, x, y, 0.03f));
    }
    return c;
}

// The constant exists for its initialiser, which registers the painters during static
// initialisation. The strings are the names by which story pages refer to the pictures.
const bool kRegistered = [] {
    engine::RegisterBuiltinTexture("Story House", kPicture, House);
    engine::RegisterBuiltinTexture("Story Bicycle", kPicture, Bicycle);
    engine::RegisterBuiltinTexture("Story Tree", kPicture, Tree);
    return true;
}();

}  // namespace
}  // namespace game
