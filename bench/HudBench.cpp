// What the HUD costs for what it shows. Each case draws a HUD of the shipped game's kind at
// 1280 × 720 over an empty frame, timed up to a Finish, in turns with a minimal HUD frame: one
// opaque picture-free rectangle over the whole screen. x_fill is the case's HUD time over that
// fill's, measured in the same run; shown_screens is the share of the screen the case's items
// cover, counted once however many of them lie on a pixel, so a case whose x_fill is well above
// its shown_screens pays for more than it shows.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/koravelle_bench
//       --benchmark_filter=Hud

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/GlDisplay.h"
#include "bench/Interleaved.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"

namespace {

using engine::Color;
using engine::UiDrawItem;
using engine::Vec2;

constexpr int kWidth = bench_support::GlDisplay::kWidth;
constexpr int kHeight = bench_support::GlDisplay::kHeight;
const Vec2 kScreen(kWidth, kHeight);

// ---- The cases' items ----

UiDrawItem Rect(Vec2 min, Vec2 max, Color color, float corner = 0.0f, std::string sprite = {}) {
    UiDrawItem item;
    item.rect = {min, max};
    item.color = color;
    item.cornerRadius = corner;
    item.sprite = std::move(sprite);
    return item;
}

UiDrawItem Disc(Vec2 centre, float radius, Color color) {
    UiDrawItem item;
    item.shape = UiDrawItem::Shape::Circle;
    item.rect = {centre - Vec2(radius), centre + Vec2(radius)};
    item.color = color;
    return item;
}

/// A line of text from its top-left corner, `size` pixels high.
void Label(std::vector<UiDrawItem>& out, const engine::Font& font, const std::string& text,
           Vec2 topLeft, float size, Color color) {
    for (const engine::TextQuad& quad :
         engine::LayoutText(font, nullptr, text, size, color).quads) {
        UiDrawItem item;
        item.shape = UiDrawItem::Shape::Glyph;
        item.rect = {topLeft + quad.min, topLeft + quad.max};
        item.color = color;
        item.uvMin = quad.uvMin;
        item.uvMax = quad.uvMax;
        item.font = &font;
        out.push_back(item);
    }
}

/// What the game shows while walking: the stick, the round buttons, the corner buttons with
/// their pictures, a mission line and the round map with its ground as small triangles.
void WalkingHud(std::vector<UiDrawItem>& out, const engine::Font& font) {
    out.push_back(Disc({160, 160}, 110, {1, 1, 1, 0.25f}));
    out.push_back(Disc({160, 160}, 44, {1, 1, 1, 0.55f}));
    out.push_back(Disc({1110, 150}, 60, {1, 1, 1, 0.35f}));
    out.push_back(Disc({1200, 260}, 45, {1, 1, 1, 0.35f}));
    out.push_back(Disc({1000, 90}, 45, {1, 1, 1, 0.35f}));
    for (int i = 0; i < 4; ++i) {
        const float x = 20.0f + 90.0f * static_cast<float>(i);
        out.push_back(Rect({x, 630}, {x + 76, 700}, {0.1f, 0.1f, 0.1f, 0.5f}, 14.0f));
    }
    out.push_back(Rect({1180, 620}, {1260, 700}, {1, 1, 1, 1}, 0.0f, "Pause"));
    out.push_back(Rect({1080, 620}, {1160, 700}, {1, 1, 1, 1}, 0.0f, "Info"));
    out.push_back(Rect({400, 640}, {880, 700}, {0.1f, 0.1f, 0.1f, 0.6f}, 14.0f));
    Label(out, font, "Walk to the bench by the shop", {420, 652}, 30, {1, 1, 1, 1});
    const Vec2 centre(1140, 440);
    const float radius = 100.0f;
    out.push_back(Disc(centre, radius, {0.08f, 0.1f, 0.14f, 0.7f}));
    constexpr int kCells = 26;
    const float cell = 2.0f * radius / kCells;
    for (int y = 0; y < kCells; ++y) {
        for (int x = 0; x < kCells; ++x) {
            const Vec2 a = centre - Vec2(radius) + Vec2(x, y) * cell;
            for (const auto& corners :
                 {std::array<Vec2, 3>{a, a + Vec2(cell, 0), a + Vec2(cell)},
                  std::array<Vec2, 3>{a, a + Vec2(cell), a + Vec2(0, cell)}}) {
                UiDrawItem item;
                item.shape = UiDrawItem::Shape::Triangle;
                item.rect = {centre - Vec2(radius), centre + Vec2(radius)};
                item.color = {0.62f, 0.7f, 0.58f, 0.85f};
                item.points = corners;
                out.push_back(item);
            }
        }
    }
}

/// A page of a picture story over the walking HUD: a cover over the whole screen, the book with
/// two pages, a picture and lines of text, and a dialogue box with its own cover above it all.
std::vector<UiDrawItem> StoryPage(const engine::Font& font) {
    std::vector<UiDrawItem> out;
    WalkingHud(out, font);
    out.push_back(Rect({0, 0}, kScreen, {0, 0, 0, 0.55f}));
    out.push_back(Rect({140, 60}, {1140, 660}, {0.98f, 0.95f, 0.88f, 1}, 24.0f));
    out.push_back(Rect({180, 100}, {620, 620}, {1, 1, 1, 1}, 16.0f));
    out.push_back(Rect({660, 100}, {1100, 620}, {1, 1, 1, 1}, 16.0f));
    out.push_back(Rect({200, 300}, {600, 600}, {1, 1, 1, 1}, 0.0f, "Checker"));
    for (int line = 0; line < 8; ++line) {
        Label(out, font, "Once upon a time a bicycle stood",
              {680, 140 + 56.0f * static_cast<float>(line)}, 28, {0.15f, 0.15f, 0.2f, 1});
    }
    out.push_back(Rect({0, 0}, kScreen, {0, 0, 0, 0.55f}));
    out.push_back(Rect({240, 40}, {1040, 200}, {0.98f, 0.98f, 0.98f, 1}, 14.0f));
    Label(out, font, "Look, a story about the town!", {270, 80}, 32, {0.1f, 0.1f, 0.1f, 1});
    return out;
}

/// The colouring game over the walking HUD: a cover, the panel, the picture being coloured and
/// the fruit to choose from, each with a faint coloured copy over it.
std::vector<UiDrawItem> ColouringPage(const engine::Font& font) {
    std::vector<UiDrawItem> out;
    WalkingHud(out, font);
    out.push_back(Rect({0, 0}, kScreen, {0, 0, 0, 0.55f}));
    out.push_back(Rect({100, 60}, {1180, 660}, {0.95f, 0.97f, 1.0f, 1}, 24.0f));
    out.push_back(Rect({340, 100}, {820, 500}, {1, 1, 1, 1}, 0.0f, "Checker"));
    for (int i = 0; i < 3; ++i) {
        const float x = 880.0f;
        const float y = 120.0f + 170.0f * static_cast<float>(i);
        out.push_back(Rect({x, y}, {x + 160, y + 150}, {1, 1, 1, 1}, 0.0f, "Fabric"));
        out.push_back(Rect({x, y}, {x + 160, y + 150}, {1, 1, 1, 0.25f}, 0.0f, "Wood"));
    }
    Label(out, font, "Colour the apple", {480, 560}, 36, {0.1f, 0.1f, 0.1f, 1});
    return out;
}

std::vector<UiDrawItem> Walking(const engine::Font& font) {
    std::vector<UiDrawItem> out;
    WalkingHud(out, font);
    return out;
}

/// The share of the screen that `items` cover, each pixel counted once.
double ShownScreens(const std::vector<UiDrawItem>& items) {
    std::vector<bool> covered(static_cast<size_t>(kWidth * kHeight), false);
    for (const UiDrawItem& item : items) {
        Vec2 min = item.rect.min;
        Vec2 max = item.rect.max;
        if (item.shape == UiDrawItem::Shape::Triangle) {
            min = glm::min(item.points[0], glm::min(item.points[1], item.points[2]));
            max = glm::max(item.points[0], glm::max(item.points[1], item.points[2]));
        }
        for (int y = std::max(0, static_cast<int>(min.y));
             y < std::min(kHeight, static_cast<int>(max.y)); ++y) {
            for (int x = std::max(0, static_cast<int>(min.x));
                 x < std::min(kWidth, static_cast<int>(max.x)); ++x) {
                covered[static_cast<size_t>(y * kWidth + x)] = true;
            }
        }
    }
    return static_cast<double>(std::count(covered.begin(), covered.end(), true)) /
           (kWidth * kHeight);
}

void DrawHud(benchmark::State& state, std::vector<UiDrawItem> (*make)(const engine::Font&)) {
    bench_support::GlDisplay& display = bench_support::GlDisplay::Get();
    if (display.renderer == nullptr || display.regular == nullptr) {
        state.SkipWithError(display.error.empty() ? "no HUD font" : display.error.c_str());
        return;
    }
    engine::GlRenderer& renderer = *display.renderer;
    const std::vector<UiDrawItem> items = make(*display.regular);
    const std::vector<UiDrawItem> fill{Rect({0, 0}, kScreen, {0.3f, 0.4f, 0.5f, 1.0f})};
    engine::RenderFrame empty;
    empty.size = kScreen;
    using Clock = std::chrono::steady_clock;
    auto timed = [&](const std::vector<UiDrawItem>& hud) {
        renderer.Render(empty);
        renderer.Finish();
        const auto start = Clock::now();
        renderer.RenderUi(hud, kScreen);
        renderer.Finish();
        return Clock::now() - start;
    };
    bench_support::InterleavePair(
        state, 1.0, 1e3, "ms", "hud", [&] { return timed(items).count(); }, "fill",
        [&] { return timed(fill).count(); });
    state.counters["x_fill"] = state.counters["ratio"];
    state.counters.erase("ratio");
    state.counters["shown_screens"] = ShownScreens(items);
    state.counters["items"] = static_cast<double>(items.size());
    timed(items);
    state.counters["drawn_items"] = renderer.LastStats().hudItems;
}

void BM_HudWalking(benchmark::State& state) {
    DrawHud(state, Walking);
}
void BM_HudStoryPage(benchmark::State& state) {
    DrawHud(state, StoryPage);
}
void BM_HudColouringPage(benchmark::State& state) {
    DrawHud(state, ColouringPage);
}

BENCHMARK(BM_HudWalking)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_HudStoryPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_HudColouringPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
