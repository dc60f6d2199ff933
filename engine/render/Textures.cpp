#include "engine/render/Textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

/// A pixel's colour from its centre's coordinates, both 0 to 1 across the picture (v from the
/// top row down).
using Painter = std::function<Color(float u, float v)>;

Bitmap Paint(int size, const Painter& paint) {
    Bitmap image;
    image.width = size;
    image.height = size;
    image.rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    const float inv = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Color c =
                paint((static_cast<float>(x) + 0.5f) * inv, (static_cast<float>(y) + 0.5f) * inv);
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
            for (int i = 0; i < 4; ++i) {
                image.rgba[at + static_cast<size_t>(i)] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
            }
        }
    }
    return image;
}

/// A repeatable pseudo-random value in [0, 1) for a lattice point.
float Hash(int x, int y, int seed) {
    auto h = static_cast<std::uint32_t>(x) * 374761393u +
             static_cast<std::uint32_t>(y) * 668265263u +
             static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000);
}

/// Smooth value noise that repeats every `period` lattice cells, so tiled surfaces show no seam.
float Noise(float u, float v, int period, int seed) {
    const float x = u * static_cast<float>(period);
    const float y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    auto at = [&](int i, int j) {
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

/// Noise over three octaves, 0 to 1.
float Fractal(float u, float v, int period, int seed) {
    return (Noise(u, v, period, seed) * 4.0f + Noise(u, v, period * 2, seed + 1) * 2.0f +
            Noise(u, v, period * 4, seed + 2)) /
           7.0f;
}

Color Grey(float value) {
    return {value, value, value, 1.0f};
}

/// White with `coverage` as alpha.
Color Shape(float coverage) {
    return {1.0f, 1.0f, 1.0f, std::clamp(coverage, 0.0f, 1.0f)};
}

/// Coverage of a shape edge from a signed distance (negative inside), with `soft` of blur.
float Inside(float distance, float soft) {
    return std::clamp(0.5f - distance / soft, 0.0f, 1.0f);
}

float Segment(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax;
    const float dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - ax - dx * t, py - ay - dy * t);
}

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

/// Paints `top` over `below` where `coverage` (0 to 1) says so.
Color Over(const Color& below, const Color& top, float coverage) {
    return Lerp(below, top, std::clamp(coverage, 0.0f, 1.0f));
}

/// Coverage of a disc of radius `r` about (cx, cy), with a small soft edge.
float Disc(float u, float v, float cx, float cy, float r) {
    return Inside(std::hypot(u - cx, v - cy) - r, 0.012f);
}

/// Coverage of the axis-aligned box from (x0, y0) to (x1, y1).
float Box(float u, float v, float x0, float y0, float x1, float y1) {
    return Inside(std::max({x0 - u, u - x1, y0 - v, v - y1}), 0.008f);
}

/// Coverage of a stroke of half-width `w` from (ax, ay) to (bx, by).
float Stroke(float u, float v, float ax, float ay, float bx, float by, float w) {
    return Inside(Segment(u, v, ax, ay, bx, by) - w, 0.01f);
}

/// The story pages' backdrop: sky fading to the horizon over a green meadow from `ground` down.
Color Landscape(float v, float ground) {
    if (v < ground) {
        return Lerp(Color{0.45f, 0.72f, 0.95f, 1.0f}, Color{0.8f, 0.9f, 0.98f, 1.0f}, v / ground);
    }
    return Lerp(Color{0.5f, 0.78f, 0.38f, 1.0f}, Color{0.36f, 0.62f, 0.28f, 1.0f},
                (v - ground) / (1.0f - ground));
}

/// The colouring pictures' fruit shapes as signed distances (negative inside), u and v across
/// the picture.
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

/// Each fruit's shape, the stalk's line from (ax, ay) to (bx, by), and its ripe colour.
struct Fruit {
    const char* outline;
    const char* coloured;
    float (*distance)(float, float);
    float ax, ay, bx, by;
    Color ripe;
};

/// The colouring pictures: each fruit once as an outline to colour (dark lines, white inside,
/// transparent around it) and once coloured in.
void MakeColouringPictures(std::map<std::string, Bitmap, std::less<>>& all) {
    constexpr int kPicture = 256;
    constexpr float kLine = 0.012f;
    const Color ink{0.12f, 0.1f, 0.1f, 1.0f};
    const Fruit fruits[] = {
        {"Colouring Mango",
         "Coloured Mango",
         MangoDistance,
         0.44f,
         0.2f,
         0.4f,
         0.08f,
         {1.0f, 0.72f, 0.15f, 1.0f}},
        {"Colouring Apple",
         "Coloured Apple",
         AppleDistance,
         0.5f,
         0.34f,
         0.54f,
         0.14f,
         {0.86f, 0.12f, 0.12f, 1.0f}},
        {"Colouring Banana",
         "Coloured Banana",
         BananaDistance,
         0.9f,
         0.44f,
         0.95f,
         0.36f,
         {1.0f, 0.88f, 0.2f, 1.0f}},
    };
    for (const Fruit& fruit : fruits) {
        for (const bool coloured : {false, true}) {
            all[coloured ? fruit.coloured : fruit.outline] =
                Paint(kPicture, [&fruit, &ink, coloured](float u, float v) {
                    const float d = fruit.distance(u, v);
                    const Color fill = coloured ? fruit.ripe : Color{1.0f, 1.0f, 1.0f, 1.0f};
                    Color c{fill[0], fill[1], fill[2], Inside(d, 0.004f)};
                    const float line =
                        std::max(Inside(std::abs(d) - kLine, 0.004f),
                                 Stroke(u, v, fruit.ax, fruit.ay, fruit.bx, fruit.by, 0.02f));
                    c = Over(c, ink, line);
                    return c;
                });
        }
    }
}

/// The illustrated pictures of the picture story: opaque, in their own colours.
void MakeStoryPictures(std::map<std::string, Bitmap, std::less<>>& all) {
    constexpr int kPicture = 128;
    all["Story House"] = Paint(kPicture, [](float u, float v) {
        Color c = Landscape(v, 0.72f);
        // The sun with a soft glow, top right.
        c = Over(c, Color{1.0f, 0.95f, 0.6f, 1.0f},
                 0.5f * Inside(std::hypot(u - 0.8f, v - 0.18f) - 0.14f, 0.08f));
        c = Over(c, Color{1.0f, 0.84f, 0.2f, 1.0f}, Disc(u, v, 0.8f, 0.18f, 0.09f));
        // Walls, roof, door and window.
        c = Over(c, Color{0.96f, 0.88f, 0.72f, 1.0f}, Box(u, v, 0.2f, 0.48f, 0.62f, 0.78f));
        const float roof = std::max(0.3f - v, std::abs(u - 0.41f) * 0.8f - (v - 0.3f) * 1.0f);
        c = Over(c, Color{0.78f, 0.25f, 0.2f, 1.0f}, Inside(std::max(roof, v - 0.49f), 0.01f));
        c = Over(c, Color{0.5f, 0.3f, 0.16f, 1.0f}, Box(u, v, 0.27f, 0.6f, 0.37f, 0.78f));
        c = Over(c, Color{0.55f, 0.8f, 0.95f, 1.0f}, Box(u, v, 0.45f, 0.55f, 0.56f, 0.65f));
        return c;
    });
    all["Story Bicycle"] = Paint(kPicture, [](float u, float v) {
        Color c = Landscape(v, 0.6f);
        const Color tyre{0.15f, 0.15f, 0.18f, 1.0f};
        const Color frame{0.85f, 0.15f, 0.15f, 1.0f};
        for (const float cx : {0.27f, 0.73f}) {
            c = Over(c, tyre,
                     Inside(std::abs(std::hypot(u - cx, v - 0.68f) - 0.15f) - 0.018f, 0.01f));
        }
        // Frame: rear wheel, pedals, seat post, handlebar stem, front wheel.
        const float w = 0.016f;
        float f = std::max({Stroke(u, v, 0.27f, 0.68f, 0.47f, 0.68f, w),
                            Stroke(u, v, 0.47f, 0.68f, 0.4f, 0.48f, w),
                            Stroke(u, v, 0.27f, 0.68f, 0.4f, 0.48f, w),
                            Stroke(u, v, 0.4f, 0.48f, 0.66f, 0.48f, w),
                            Stroke(u, v, 0.47f, 0.68f, 0.66f, 0.48f, w),
                            Stroke(u, v, 0.73f, 0.68f, 0.64f, 0.4f, w)});
        c = Over(c, frame, f);
        c = Over(c, tyre,
                 std::max(Stroke(u, v, 0.34f, 0.43f, 0.44f, 0.43f, 0.02f),
                          Stroke(u, v, 0.6f, 0.38f, 0.7f, 0.36f, 0.016f)));
        return c;
    });
    all["Story Tree"] = Paint(kPicture, [](float u, float v) {
        Color c = Landscape(v, 0.7f);
        c = Over(c, Color{0.5f, 0.32f, 0.18f, 1.0f}, Box(u, v, 0.45f, 0.45f, 0.55f, 0.82f));
        // A crown of overlapping leaves, lighter at the top.
        const float crown = std::max({Disc(u, v, 0.5f, 0.3f, 0.2f), Disc(u, v, 0.34f, 0.42f, 0.15f),
                                      Disc(u, v, 0.66f, 0.42f, 0.15f)});
        c = Over(c, Lerp(Color{0.3f, 0.7f, 0.3f, 1.0f}, Color{0.15f, 0.48f, 0.2f, 1.0f}, v / 0.55f),
                 crown);
        for (const auto& [x, y] :
             {std::pair{0.42f, 0.28f}, std::pair{0.6f, 0.36f}, std::pair{0.38f, 0.46f}}) {
            c = Over(c, Color{0.9f, 0.2f, 0.2f, 1.0f}, Disc(u, v, x, y, 0.03f));
        }
        return c;
    });
}

/// The speaker of the sound button, as a signed distance: a box with a cone opening right.
float SpeakerDistance(float u, float v) {
    const float box = std::max({0.14f - u, u - 0.3f, std::abs(v - 0.5f) - 0.11f});
    const float cone = std::max({0.26f - u, u - 0.48f, std::abs(v - 0.5f) - 0.11f - (u - 0.26f)});
    return std::min(box, cone);
}

/// The front end's pictures: HUD shapes (white, tinted by the image) and the level cards'
/// illustrations (opaque, in their own colours).
void MakeMenuPictures(std::map<std::string, Bitmap, std::less<>>& all) {
    constexpr int kSprite = 64;
    constexpr int kPicture = 128;
    all["Lock"] = Paint(kSprite, [](float u, float v) {
        // A padlock: a shackle over a body with a keyhole.
        const float shackle =
            std::max(std::abs(std::hypot(u - 0.5f, v - 0.4f) - 0.15f) - 0.05f, v - 0.46f);
        const float body = std::max(std::abs(u - 0.5f) - 0.25f, std::abs(v - 0.64f) - 0.2f);
        const float keyhole = std::min(std::hypot(u - 0.5f, v - 0.6f) - 0.05f,
                                       Segment(u, v, 0.5f, 0.6f, 0.5f, 0.73f) - 0.025f);
        return Shape(Inside(std::max(std::min(shackle, body), -keyhole), 0.02f));
    });
    all["Sound On"] = Paint(kSprite, [](float u, float v) {
        // The speaker with two waves in front of it.
        float d = SpeakerDistance(u, v);
        const bool ahead = u > 0.5f && std::abs(v - 0.5f) < (u - 0.42f) * 1.3f;
        for (const float r : {0.16f, 0.28f}) {
            if (ahead) {
                d = std::min(d, std::abs(std::hypot(u - 0.44f, v - 0.5f) - r) - 0.035f);
            }
        }
        return Shape(Inside(d, 0.02f));
    });
    all["Sound Off"] = Paint(kSprite, [](float u, float v) {
        // The speaker with a cross in front of it.
        const float cross = std::min(Segment(u, v, 0.6f, 0.38f, 0.84f, 0.62f),
                                     Segment(u, v, 0.6f, 0.62f, 0.84f, 0.38f)) -
                            0.035f;
        return Shape(Inside(std::min(SpeakerDistance(u, v), cross), 0.02f));
    });
    const Color wood{0.62f, 0.4f, 0.22f, 1.0f};
    all["Level Bench"] = Paint(kPicture, [wood](float u, float v) {
        Color c = Landscape(v, 0.62f);
        // Backrest, seat and legs.
        c = Over(c, wood, Box(u, v, 0.2f, 0.4f, 0.8f, 0.47f));
        c = Over(c, wood, Box(u, v, 0.18f, 0.56f, 0.82f, 0.62f));
        for (const float x : {0.24f, 0.72f}) {
            c = Over(c, Color{0.35f, 0.22f, 0.12f, 1.0f}, Box(u, v, x, 0.47f, x + 0.04f, 0.78f));
        }
        return c;
    });
    all["Level Shop"] = Paint(kPicture, [](float u, float v) {
        Color c = Landscape(v, 0.78f);
        c = Over(c, Color{0.95f, 0.86f, 0.7f, 1.0f}, Box(u, v, 0.18f, 0.32f, 0.82f, 0.8f));
        // A striped awning over a door and a shop window.
        const bool red = std::fmod(u * 10.0f, 1.0f) < 0.5f;
        c = Over(c, red ? Color{0.86f, 0.2f, 0.22f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 1.0f},
                 Box(u, v, 0.14f, 0.26f, 0.86f, 0.38f));
        c = Over(c, Color{0.45f, 0.28f, 0.15f, 1.0f}, Box(u, v, 0.26f, 0.52f, 0.4f, 0.8f));
        c = Over(c, Color{0.55f, 0.8f, 0.95f, 1.0f}, Box(u, v, 0.5f, 0.48f, 0.74f, 0.66f));
        return c;
    });
    all["Level Chat"] = Paint(kPicture, [](float u, float v) {
        Color c = Lerp(Color{0.98f, 0.85f, 0.9f, 1.0f}, Color{0.95f, 0.7f, 0.8f, 1.0f}, v);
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
    });
    all["Level Car"] = Paint(kPicture, [](float u, float v) {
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
    });
}

std::map<std::string, Bitmap, std::less<>> MakeAll() {
    std::map<std::string, Bitmap, std::less<>> all;
    constexpr int kSurface = 128;
    constexpr int kSprite = 64;

    all["Checker"] = Paint(kSurface, [](float u, float v) {
        const bool dark = (u < 0.5f) != (v < 0.5f);
        return Grey(dark ? 0.72f : 0.95f);
    });
    all["Tiles"] = Paint(kSurface, [](float u, float v) {
        const float fu = std::fmod(u * 4.0f, 1.0f);
        const float fv = std::fmod(v * 4.0f, 1.0f);
        const float grout = std::min({fu, 1.0f - fu, fv, 1.0f - fv});
        const auto tile = static_cast<int>(u * 4.0f) + 4 * static_cast<int>(v * 4.0f);
        return Grey(grout < 0.04f ? 0.6f : 0.88f + 0.08f * Hash(tile, 0, 7));
    });
    all["Bricks"] = Paint(kSurface, [](float u, float v) {
        const int row = static_cast<int>(v * 8.0f);
        const float shifted = u * 4.0f + (row % 2 == 0 ? 0.0f : 0.5f);
        const float fu = std::fmod(shifted, 1.0f);
        const float fv = std::fmod(v * 8.0f, 1.0f);
        const bool mortar = fu < 0.04f || fu > 0.96f || fv < 0.08f || fv > 0.92f;
        const float brick = 0.78f + 0.14f * Hash(static_cast<int>(shifted) % 4, row, 3);
        return Grey(mortar ? 0.95f : brick - 0.08f * Fractal(u, v, 16, 4));
    });
    all["Wood"] = Paint(kSurface, [](float u, float v) {
        // Planks across u, grain running along them.
        const float plank = std::floor(v * 4.0f);
        const float fv = std::fmod(v * 4.0f, 1.0f);
        const float grain = std::sin((v * 40.0f + Fractal(u, v, 4, 11) * 6.0f) * kPi) * 0.5f + 0.5f;
        const float seam = fv < 0.03f ? 0.55f : 1.0f;
        return Grey((0.78f + 0.1f * Hash(static_cast<int>(plank), 1, 9) + 0.1f * grain) * seam);
    });
    all["Grass"] = Paint(kSurface, [](float u, float v) {
        return Grey(0.72f + 0.28f * Fractal(u, v, 8, 21) - 0.1f * Noise(u, v, 64, 22));
    });
    all["Gravel"] = Paint(kSurface, [](float u, float v) {
        const float n = Noise(u, v, 32, 31);
        return Grey(0.7f + 0.3f * (n > 0.55f ? n : 0.4f * n) - 0.05f * Fractal(u, v, 8, 32));
    });
    all["Fabric"] = Paint(kSurface, [](float u, float v) {
        const float weave = std::sin(u * 64.0f * kPi) * std::sin(v * 64.0f * kPi);
        return Grey(0.85f + 0.1f * weave);
    });

    all["Soft Dot"] = Paint(kSprite, [](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
        const float falloff = std::clamp(1.0f - r, 0.0f, 1.0f);
        return Shape(falloff * falloff * (3.0f - 2.0f * falloff));
    });
    all["Ring"] = Paint(kSprite, [](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
        return Shape(Inside(std::abs(r - 0.82f) - 0.1f, 0.04f));
    });
    all["Footprint"] = Paint(kSprite, [](float u, float v) {
        // A sole and a heel, toes towards the top row.
        const float sole = std::hypot((u - 0.5f) / 0.26f, (v - 0.38f) / 0.3f) - 1.0f;
        const float heel = std::hypot((u - 0.5f) / 0.2f, (v - 0.8f) / 0.14f) - 1.0f;
        return Shape(Inside(std::min(sole, heel) * 0.2f, 0.03f) * 0.85f);
    });
    all["Arrow"] = Paint(kSprite, [](float u, float v) {
        // A chevron whose tip is at u = 0.75, on the centre line.
        const float d = std::min(Segment(u, v, 0.3f, 0.15f, 0.75f, 0.5f),
                                 Segment(u, v, 0.3f, 0.85f, 0.75f, 0.5f));
        return Shape(Inside(d - 0.1f, 0.03f));
    });
    all["Chevron"] = Paint(kSprite, [](float u, float v) {
        // Pointing down, as on a closed drop-down list.
        const float d = std::min(Segment(u, v, 0.15f, 0.3f, 0.5f, 0.7f),
                                 Segment(u, v, 0.85f, 0.3f, 0.5f, 0.7f));
        return Shape(Inside(d - 0.09f, 0.03f));
    });
    all["Stripes"] = Paint(kSprite, [](float u, float v) {
        const float s = std::fmod(u + v, 0.5f) / 0.5f;
        return Shape(Inside(std::abs(s - 0.5f) - 0.25f, 0.05f));
    });

    all["Star"] = Paint(kSprite, [](float u, float v) {
        return Shape(Inside(StarDistance(u - 0.5f, v - 0.53f, 0.46f, 0.2f), 0.02f));
    });
    all["Coin"] = Paint(kSprite, [](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        const float disc = Inside(r - 0.45f, 0.02f);
        const float rim = Inside(std::abs(r - 0.34f) - 0.025f, 0.02f);
        const float shade = 1.0f - 0.3f * rim;
        return Color{shade, shade, shade, disc};
    });
    all["Pause"] = Paint(kSprite, [](float u, float v) {
        const float bar = std::min(std::abs(u - 0.35f), std::abs(u - 0.65f)) - 0.08f;
        return Shape(Inside(std::max(bar, std::abs(v - 0.5f) - 0.3f), 0.02f));
    });
    all["Play"] = Paint(kSprite, [](float u, float v) {
        // A triangle pointing right.
        const float left = 0.3f - u;
        const float slope = std::abs(v - 0.5f) * 1.6f + (u - 0.75f) * 0.8f;
        return Shape(Inside(std::max(left, slope), 0.02f));
    });
    all["Hand"] = Paint(kSprite, [](float u, float v) {
        // A palm with four fingers and a thumb, as a touch hint.
        float d = std::hypot((u - 0.5f) / 0.22f, (v - 0.68f) / 0.2f) - 1.0f;
        d *= 0.2f;
        for (int i = 0; i < 4; ++i) {
            const float x = 0.34f + 0.107f * static_cast<float>(i);
            d = std::min(d, Segment(u, v, x, 0.62f, x, 0.2f + 0.04f * std::abs(1.5f - i)) - 0.045f);
        }
        d = std::min(d, Segment(u, v, 0.3f, 0.72f, 0.16f, 0.5f) - 0.05f);
        return Shape(Inside(d, 0.02f));
    });
    all["Pointing Hand"] = Paint(kSprite, [](float u, float v) {
        // A fist with the index finger up, its tip at the top centre: the spot it points at.
        // The first row of the picture is its top.
        float d = std::hypot((u - 0.52f) / 0.24f, (v - 0.7f) / 0.2f) - 1.0f;
        d *= 0.2f;
        d = std::min(d, Segment(u, v, 0.44f, 0.6f, 0.44f, 0.1f) - 0.06f);
        d = std::min(d, Segment(u, v, 0.3f, 0.66f, 0.2f, 0.52f) - 0.05f);
        for (int i = 0; i < 3; ++i) {
            const float x = 0.54f + 0.09f * static_cast<float>(i);
            d = std::min(d, Segment(u, v, x, 0.56f, x, 0.62f) - 0.05f);
        }
        return Shape(Inside(d, 0.02f));
    });
    all["Info"] = Paint(kSprite, [](float u, float v) {
        // A lower-case i: a dot over a stem, first row at the top.
        const float dot = std::hypot(u - 0.5f, v - 0.22f) - 0.08f;
        const float stem = Segment(u, v, 0.5f, 0.4f, 0.5f, 0.8f) - 0.07f;
        return Shape(Inside(std::min(dot, stem), 0.02f));
    });
    all["Check"] = Paint(kSprite, [](float u, float v) {
        const float d = std::min(Segment(u, v, 0.2f, 0.52f, 0.42f, 0.74f),
                                 Segment(u, v, 0.42f, 0.74f, 0.82f, 0.28f));
        return Shape(Inside(d - 0.07f, 0.02f));
    });
    all["Dress"] = Paint(kSprite, [](float u, float v) {
        // A bodice on two straps over a skirt that widens to the hem.
        const float x = std::abs(u - 0.5f);
        float d = std::max({x - 0.12f, 0.3f - v, v - 0.5f});
        const float hem = 0.12f + (v - 0.48f) / 0.37f * 0.2f;
        d = std::min(d, std::max({x - hem, 0.48f - v, v - 0.85f}));
        d = std::min(d, Segment(x, v, 0.09f, 0.3f, 0.09f, 0.15f) - 0.025f);
        return Shape(Inside(d, 0.02f));
    });
    all["Shirt"] = Paint(kSprite, [](float u, float v) {
        // A short-sleeved shirt with a round neck.
        const float x = std::abs(u - 0.5f);
        float d = std::max({x - 0.18f, 0.25f - v, v - 0.85f});
        d = std::min(d, Segment(x, v, 0.15f, 0.28f, 0.36f, 0.46f) - 0.07f);
        d = std::max(d, 0.09f - std::hypot(x, v - 0.22f));
        return Shape(Inside(d, 0.02f));
    });
    MakeStoryPictures(all);
    MakeColouringPictures(all);
    MakeMenuPictures(all);
    return all;
}

const std::map<std::string, Bitmap, std::less<>>& All() {
    static const std::map<std::string, Bitmap, std::less<>> all = MakeAll();
    return all;
}

}  // namespace

const Bitmap* BuiltinTexture(std::string_view name) {
    const auto& all = All();
    const auto it = all.find(name);
    return it == all.end() ? nullptr : &it->second;
}

const std::vector<std::string_view>& BuiltinTextureNames() {
    static const std::vector<std::string_view> names = {"Checker",
                                                        "Tiles",
                                                        "Bricks",
                                                        "Wood",
                                                        "Grass",
                                                        "Gravel",
                                                        "Fabric",
                                                        "Soft Dot",
                                                        "Ring",
                                                        "Footprint",
                                                        "Arrow",
                                                        "Stripes",
                                                        "Star",
                                                        "Coin",
                                                        "Pause",
                                                        "Play",
                                                        "Hand",
                                                        "Check",
                                                        "Story House",
                                                        "Story Bicycle",
                                                        "Story Tree",
                                                        "Pointing Hand",
                                                        "Info",
                                                        "Dress",
                                                        "Shirt",
                                                        "Colouring Mango",
                                                        "Colouring Apple",
                                                        "Colouring Banana",
                                                        "Coloured Mango",
                                                        "Coloured Apple",
                                                        "Coloured Banana",
                                                        "Lock",
                                                        "Sound On",
                                                        "Sound Off",
                                                        "Level Bench",
                                                        "Level Shop",
                                                        "Level Chat",
                                                        "Level Car"};
    return names;
}

}  // namespace engine
