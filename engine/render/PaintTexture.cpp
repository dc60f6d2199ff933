/*
 * Keeps a pristine picture, a painted copy and one cell state per pixel, and sweeps a round brush
 * over the copy. PaintLine takes the rows the brush can touch, reduces the swept shape on each to
 * one span of x, and colours the pixels there that are not Fixed. Clear rebuilds the copy, cells
 * and counters together. Live textures are also entered in a name table from construction to
 * destruction, which Find searches.
 */
#include "engine/render/PaintTexture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace engine {
namespace {

std::map<std::string, const PaintTexture*, std::less<>>& Live() {
    // Built on first use, so it exists before the first texture is entered. The std::less<>
    // comparator lets Find look up a string_view without making a string.
    static std::map<std::string, const PaintTexture*, std::less<>> live;
    return live;
}

/// A range of x, empty while lo > hi.
struct Span {
    float lo = std::numeric_limits<float>::infinity();
    float hi = -std::numeric_limits<float>::infinity();
    bool empty() const { return lo > hi; }
    void Join(const Span& other) {
        // A span emptied by Cut can have finite bounds, such as 5 to 3, which would wrongly widen
        // this one.
        if (!other.empty()) {
            lo = std::min(lo, other.lo);
            hi = std::max(hi, other.hi);
        }
    }
    void Cut(const Span& other) {
        lo = std::max(lo, other.lo);
        hi = std::min(hi, other.hi);
    }
};

const Span kEverywhere{-std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::infinity()};

/// Where on a row a disc about `centre` reaches.
Span DiscOnRow(Vec2 centre, float radius, float y) {
    const float dy = y - centre.y;
    if (std::abs(dy) > radius) {
        return {};
    }
    // Half the chord by Pythagoras: radius 5 at a distance of 3 rows gives 4 on either side of the
    // centre.
    const float half = std::sqrt(radius * radius - dy * dy);
    return {centre.x - half, centre.x + half};
}

/// The x for which lo <= slope * x + offset <= hi.
Span Between(float slope, float offset, float lo, float hi) {
    // With no slope the value is the same for every x, so the whole row passes or none of it does.
    if (slope == 0.0f) {
        return offset >= lo && offset <= hi ? kEverywhere : Span{};
    }
    const float a = (lo - offset) / slope;
    const float b = (hi - offset) / slope;
    // Dividing by a negative slope swaps the two limits, so they are put back in order.
    return {std::min(a, b), std::max(a, b)};
}

/// Where on a row the brush swept from `a` to `b` reaches: the two end discs and the band
/// between them. The swept shape is convex, so what it covers of a row is one span.
Span SweepOnRow(Vec2 a, Vec2 b, float radius, float y) {
    Span span = DiscOnRow(a, radius, y);
    span.Join(DiscOnRow(b, radius, y));
    const Vec2 d = b - a;
    const float lengthSquared = d.x * d.x + d.y * d.y;
    if (lengthSquared > 0.0f) {
        // Along the segment: 0 <= ((x - a.x) d.x + (y - a.y) d.y) / |d|^2 <= 1.
        Span band =
            Between(d.x / lengthSquared, ((y - a.y) * d.y - a.x * d.x) / lengthSquared, 0.0f, 1.0f);
        // Across it: |(x - a.x) d.y - (y - a.y) d.x| / |d| <= radius.
        const float length = std::sqrt(lengthSquared);
        band.Cut(Between(d.y / length, (-a.x * d.y - (y - a.y) * d.x) / length, -radius, radius));
        // For a sweep from (0, 0) to (10, 0) with radius 2, the row y = 1 gets a band from 0 to
        // 10, and the end discs stretch the span to about -1.73 to 11.73.
        span.Join(band);
    }
    return span;
}

bool Paintable(const std::uint8_t* pixel) {
    // The weights sum to 1, so the result stays on the 0 to 255 scale. Pure green gives about 150
    // and counts as light; pure red gives about 76 and does not.
    const float light = 0.299f * pixel[0] + 0.587f * pixel[1] + 0.114f * pixel[2];
    return pixel[3] >= 128 && light >= 128.0f;
}

std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

PaintTexture::PaintTexture(const Bitmap& picture) : original_(picture) {
    // Shared by all instances and only counted up, so a destroyed texture's id and name are not
    // handed out again.
    static std::uint64_t lastId = 0;
    id_ = ++lastId;
    name_ = "Paint Texture " + std::to_string(id_);
    Live().emplace(name_, this);
    Clear();
}

PaintTexture::~PaintTexture() {
    Live().erase(name_);
}

void PaintTexture::Clear() {
    pixels_ = original_;
    const size_t count = static_cast<size_t>(std::max(original_.width, 0)) *
                         static_cast<size_t>(std::max(original_.height, 0));
    cells_.assign(count, Fixed);
    paintable_ = 0;
    painted_ = 0;
    for (size_t i = 0; i < count; ++i) {
        // Judged on the original, so paint of a dark or transparent colour cannot change which
        // pixels are paintable.
        if (Paintable(&original_.rgba[i * 4])) {
            cells_[i] = Unpainted;
            ++paintable_;
        }
    }
    ++version_;
}

int PaintTexture::PaintLine(Vec2 from, Vec2 to, float radius, const Color& color) {
    // Written as a negation so that a NaN radius is turned away too.
    if (pixels_.empty() || !(radius > 0.0f)) {
        return 0;
    }
    const std::uint8_t rgba[4] = {Byte(color[0]), Byte(color[1]), Byte(color[2]), Byte(color[3])};
    const int top = std::max(0, static_cast<int>(std::floor(std::min(from.y, to.y) - radius)));
    const int bottom =
        std::min(pixels_.height - 1, static_cast<int>(std::ceil(std::max(from.y, to.y) + radius)));
    int covered = 0;
    for (int y = top; y <= bottom; ++y) {
        // Rows are sampled at their pixel centres, half a pixel below the row's top edge.
        const Span span = SweepOnRow(from, to, radius, static_cast<float>(y) + 0.5f);
        if (span.empty()) {
            continue;
        }
        // Pixels whose centres lie in the span.
        const int first = std::max(0, static_cast<int>(std::ceil(span.lo - 0.5f)));
        // A span from 2.2 to 5.1 gives first 2 and last 4, whose centres are 2.5 to 4.5. A span
        // wholly off the picture leaves last below first, and the loop does nothing.
        const int last = std::min(pixels_.width - 1, static_cast<int>(std::floor(span.hi - 0.5f)));
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(pixels_.width);
        for (int x = first; x <= last; ++x) {
            const size_t at = row + static_cast<size_t>(x);
            if (cells_[at] == Fixed) {
                continue;
            }
            // Only the first coat raises painted_, which keeps Coverage at or below 1, while
            // covered counts repainted pixels as well.
            if (cells_[at] == Unpainted) {
                cells_[at] = Painted;
                ++painted_;
            }
            std::copy(rgba, rgba + 4, pixels_.rgba.begin() + static_cast<std::ptrdiff_t>(at * 4));
            ++covered;
        }
    }
    if (covered > 0) {
        ++version_;
    }
    return covered;
}

bool PaintTexture::IsPaintable(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixels_.width || y >= pixels_.height) {
        return false;
    }
    return cells_[static_cast<size_t>(y) * static_cast<size_t>(pixels_.width) +
                  static_cast<size_t>(x)] != Fixed;
}

float PaintTexture::Coverage() const {
    return paintable_ == 0 ? 0.0f : static_cast<float>(painted_) / static_cast<float>(paintable_);
}

const PaintTexture* PaintTexture::Find(std::string_view name) {
    const auto& live = Live();
    const auto it = live.find(name);
    return it == live.end() ? nullptr : it->second;
}

}  // namespace engine
