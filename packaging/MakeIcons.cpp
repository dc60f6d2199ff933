// Paints the game's icon with the engine's painting toolkit and writes it at the sizes desktops
// look for in the hicolor theme:
//   koravelle_icons FOLDER SIZE...
// writes FOLDER/SIZExSIZE/apps/koravelle.png for each size. The picture is painted once, large,
// and each size is that one picture scaled down, so that every size shows the same thing.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Painting.h"

namespace {

/// The side of the painted picture, in pixels; every size written is a share of it.
constexpr int kSource = 512;
/// The width of a shape's soft edge in the painted picture: about a pixel and a half.
constexpr float kEdge = 1.5f / kSource;

/// Signed distance (negative inside) to the rounded square of the icon's tile.
float TileDistance(float u, float v) {
    constexpr float kCorner = 0.18f;
    const float x = std::abs(u - 0.5f) - (0.5f - kCorner);
    const float y = std::abs(v - 0.5f) - (0.5f - kCorner);
    return std::hypot(std::max(x, 0.0f), std::max(y, 0.0f)) + std::min(std::max(x, y), 0.0f) -
           kCorner;
}

/// The icon's colour at (u, v): a house on a green hill under the sky, with the glowing ring
/// that marks a mission's zone on the ground in front of it; transparent outside the tile.
engine::Color PaintIcon(float u, float v) {
    using namespace engine::paint;
    engine::Color colour = Landscape(v, 1.0f);
    colour = Over(colour, {1.0f, 0.86f, 0.35f, 1.0f}, Disc(u, v, 0.76f, 0.24f, 0.10f));
    // The hill: the top of a large circle, darker away from the sun.
    const float hill = Inside(std::hypot(u - 0.42f, v - 1.52f) - 0.95f, kEdge);
    colour = Over(colour,
                  engine::Lerp(engine::Color{0.42f, 0.78f, 0.32f, 1.0f},
                               engine::Color{0.22f, 0.55f, 0.2f, 1.0f}, u),
                  hill);
    colour = Over(colour, {0.98f, 0.93f, 0.82f, 1.0f}, Box(u, v, 0.26f, 0.40f, 0.56f, 0.66f));
    colour = Over(colour, {0.52f, 0.32f, 0.20f, 1.0f}, Box(u, v, 0.37f, 0.52f, 0.45f, 0.66f));
    // The roof: a triangle from the eaves (0.20 to 0.62 at v 0.42) up to the ridge at v 0.22.
    const float slope = std::hypot(0.21f, 0.20f);
    const float roof = std::max(
        {(std::abs(u - 0.41f) * 0.20f - (v - 0.22f) * 0.21f) / slope, v - 0.42f, 0.22f - v});
    colour = Over(colour, {0.84f, 0.26f, 0.22f, 1.0f}, Inside(roof, kEdge));
    // The ring, seen from above at a slant, and its glow.
    const float rx = (u - 0.58f) / 0.26f;
    const float ry = (v - 0.80f) / 0.09f;
    const float ring = std::abs(std::hypot(rx, ry) - 1.0f);
    colour = Over(colour, {1.0f, 0.95f, 0.55f, 1.0f}, 0.55f * std::max(0.0f, 1.0f - ring / 0.45f));
    colour = Over(colour, {1.0f, 0.84f, 0.20f, 1.0f}, Inside(ring - 0.12f, 0.06f));
    colour.w = Inside(TileDistance(u, v), kEdge);
    return colour;
}

/// The source scaled down to `size` a side: each pixel the average of the area it covers,
/// weighted by coverage so that the transparent outside does not darken the edges.
engine::Bitmap Scaled(const engine::Bitmap& source, int size) {
    engine::Bitmap bitmap;
    bitmap.width = size;
    bitmap.height = size;
    bitmap.rgba.resize(static_cast<size_t>(size) * size * 4);
    const float step = static_cast<float>(kSource) / size;
    const auto byte = [](float value) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            // Colour premultiplied by coverage, and the area summed.
            engine::Color sum{0.0f};
            float area = 0.0f;
            const float x0 = column * step;
            const float y0 = row * step;
            for (int sy = static_cast<int>(y0);
                 sy < std::min(kSource, static_cast<int>(std::ceil(y0 + step))); ++sy) {
                const float wy = std::min(sy + 1.0f, y0 + step) - std::max<float>(sy, y0);
                for (int sx = static_cast<int>(x0);
                     sx < std::min(kSource, static_cast<int>(std::ceil(x0 + step))); ++sx) {
                    const float w = wy * (std::min(sx + 1.0f, x0 + step) - std::max<float>(sx, x0));
                    const engine::Color p = source.At(sx, sy);
                    sum += engine::Color(engine::Vec3(p) * p.w, p.w) * w;
                    area += w;
                }
            }
            std::uint8_t* out = &bitmap.rgba[(static_cast<size_t>(row) * size + column) * 4];
            for (int i = 0; i < 3 && sum.w > 0.0f; ++i) {
                out[i] = byte(sum[i] / sum.w);
            }
            out[3] = byte(sum.w / area);
        }
    }
    return bitmap;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        const std::string text = argv[i];
        int size = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (error != std::errc() || end != text.data() + text.size() || size < 1 ||
            size > kSource) {
            std::fprintf(stderr, "expected a size from 1 to %d, got '%s'\n", kSource, text.c_str());
            return 2;
        }
        sizes.push_back(size);
    }
    const engine::Bitmap source = engine::paint::Paint(kSource, PaintIcon);
    for (const int size : sizes) {
        const std::string side = std::to_string(size);
        const std::filesystem::path folder =
            std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            std::fprintf(stderr, "cannot make %s: %s\n", folder.c_str(), error.message().c_str());
            return 1;
        }
        if (auto written = Scaled(source, size).WritePng(folder / "koravelle.png"); !written) {
            std::fprintf(stderr, "%s\n", written.Error().c_str());
            return 1;
        }
    }
    return 0;
}
