/*
 * Computes the engine's own pictures as functions of a point (u, v) and gives the program its
 * lookup and registration by name. A static initialiser passes each function to
 * RegisterBuiltinTexture, which stores it with its size in the shared registry; the painting waits
 * until BuiltinTexture first asks for that name. The grids and waves of the surfaces fit a whole
 * number of times across the picture, so that copies side by side meet without a seam.
 */
#include "engine/render/Textures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/TextureRegistry.h"

namespace engine {
namespace {

using namespace paint;

constexpr int kSurface = 128;
constexpr int kSprite = 64;

// ---- Surfaces ----

Color Checker(float u, float v) {
    const bool dark = (u < 0.5f) != (v < 0.5f);
    return Grey(dark ? 0.72f : 0.95f);
}

Color Tiles(float u, float v) {
    const float fu = std::fmod(u * 4.0f, 1.0f);
    const float fv = std::fmod(v * 4.0f, 1.0f);
    const float grout = std::min({fu, 1.0f - fu, fv, 1.0f - fv});
    // Numbers the 4 x 4 tiles from 0 to 15, so that each has one shade: u = 0.6, v = 0.3 gives 2 +
    // 4 * 1 = 6.
    const auto tile = static_cast<int>(u * 4.0f) + 4 * static_cast<int>(v * 4.0f);
    return Grey(grout < 0.04f ? 0.6f : 0.88f + 0.08f * Hash(tile, 0, 7));
}

Color Bricks(float u, float v) {
    const int row = static_cast<int>(v * 8.0f);
    const float shifted = u * 4.0f + (row % 2 == 0 ? 0.0f : 0.5f);
    const float fu = std::fmod(shifted, 1.0f);
    const float fv = std::fmod(v * 8.0f, 1.0f);
    const bool mortar = fu < 0.04f || fu > 0.96f || fv < 0.08f || fv > 0.92f;
    // In a shifted row the brick cut by the right edge has index 4; the remainder makes it 0, the
    // shade of its other half at the left edge.
    const float brick = 0.78f + 0.14f * Hash(static_cast<int>(shifted) % 4, row, 3);
    return Grey(mortar ? 0.95f : brick - 0.08f * Fractal(u, v, 16, 4));
}

Color Wood(float u, float v) {
    // Planks across u, grain running along them.
    const float plank = std::floor(v * 4.0f);
    const float fv = std::fmod(v * 4.0f, 1.0f);
    const float grain = std::sin((v * 40.0f + Fractal(u, v, 4, 11) * 6.0f) * kPi) * 0.5f + 0.5f;
    const float seam = fv < 0.03f ? 0.55f : 1.0f;
    return Grey((0.78f + 0.1f * Hash(static_cast<int>(plank), 1, 9) + 0.1f * grain) * seam);
}

Color Grass(float u, float v) {
    return Grey(0.72f + 0.28f * Fractal(u, v, 8, 21) - 0.1f * Noise(u, v, 64, 22));
}

Color Gravel(float u, float v) {
    const float n = Noise(u, v, 32, 31);
    // The jump at 0.55, where the factor on n drops from 1 to 0.4, gives the light stones a hard
    // edge.
    return Grey(0.7f + 0.3f * (n > 0.55f ? n : 0.4f * n) - 0.05f * Fractal(u, v, 8, 32));
}

Color Fabric(float u, float v) {
    const float weave = std::sin(u * 64.0f * kPi) * std::sin(v * 64.0f * kPi);
    return Grey(0.85f + 0.1f * weave);
}

// ---- Shapes ----

Color SoftDot(float u, float v) {
    const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
    const float falloff = std::clamp(1.0f - r, 0.0f, 1.0f);
    // The smoothstep curve is level at both ends, so neither the centre nor the rim shows a
    // crease.
    return Shape(falloff * falloff * (3.0f - 2.0f * falloff));
}

Color Ring(float u, float v) {
    const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
    // Negative where r lies between 0.72 and 0.92, the band of the ring.
    return Shape(Inside(std::abs(r - 0.82f) - 0.1f, 0.04f));
}

Color Footprint(float u, float v) {
    // A sole and a heel, toes towards the top row.
    const float sole = std::hypot((u - 0.5f) / 0.26f, (v - 0.38f) / 0.3f) - 1.0f;
    const float heel = std::hypot((u - 0.5f) / 0.2f, (v - 0.8f) / 0.14f) - 1.0f;
    // The smaller value joins the two ellipses. Both are measured in radii, so 0.2 brings them
    // roughly back to picture units before the edge is softened.
    return Shape(Inside(std::min(sole, heel) * 0.2f, 0.03f) * 0.85f);
}

Color Arrow(float u, float v) {
    // A chevron whose tip is at u = 0.75, on the centre line.
    const float d =
        std::min(Segment(u, v, 0.3f, 0.15f, 0.75f, 0.5f), Segment(u, v, 0.3f, 0.85f, 0.75f, 0.5f));
    return Shape(Inside(d - 0.1f, 0.03f));
}

Color Chevron(float u, float v) {
    // Pointing down, as on a closed drop-down list.
    const float d =
        std::min(Segment(u, v, 0.15f, 0.3f, 0.5f, 0.7f), Segment(u, v, 0.85f, 0.3f, 0.5f, 0.7f));
    return Shape(Inside(d - 0.09f, 0.03f));
}

Color Stripes(float u, float v) {
    // Position within a diagonal band, 0 to 1: u = 0.3, v = 0.4 gives 0.2 / 0.5 = 0.4. The middle
    // half, 0.25 to 0.75, is the stripe.
    const float s = std::fmod(u + v, 0.5f) / 0.5f;
    return Shape(Inside(std::abs(s - 0.5f) - 0.25f, 0.05f));
}

const bool kRegistered = [] {
    RegisterBuiltinTexture("Checker", kSurface, Checker);
    RegisterBuiltinTexture("Tiles", kSurface, Tiles);
    RegisterBuiltinTexture("Bricks", kSurface, Bricks);
    RegisterBuiltinTexture("Wood", kSurface, Wood);
    RegisterBuiltinTexture("Grass", kSurface, Grass);
    RegisterBuiltinTexture("Gravel", kSurface, Gravel);
    RegisterBuiltinTexture("Fabric", kSurface, Fabric);
    RegisterBuiltinTexture("Soft Dot", kSprite, SoftDot);
    RegisterBuiltinTexture("Ring", kSprite, Ring);
    RegisterBuiltinTexture("Footprint", kSprite, Footprint);
    RegisterBuiltinTexture("Arrow", kSprite, Arrow);
    RegisterBuiltinTexture("Chevron", kSprite, Chevron);
    RegisterBuiltinTexture("Stripes", kSprite, Stripes);
    return true;
}();

}  // namespace

const Bitmap* BuiltinTexture(std::string_view name) {
    return TextureRegistry::Shared().Get(name);
}

// The list is filled at the first call and kept; a name registered after that would be missing
// from it.
const std::vector<std::string_view>& BuiltinTextureNames() {
    // Read after static initialisation, when every registration has run.
    static const std::vector<std::string_view> names = TextureRegistry::Shared().Names();
    return names;
}

bool RegisterBuiltinTexture(std::string name, int size, paint::Painter painter) {
    // Size and painter are captured by value, since the painting happens long after this call
    // returns.
    return TextureRegistry::Shared().Register(
        std::move(name),
        [size, painter = std::move(painter)] { return paint::Paint(size, painter); });
}

}  // namespace engine
