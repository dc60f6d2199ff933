// A colouring stroke onto a 1024 x 1024 picture, beside a plain fill of as many pixels as the
// stroke covers, in the same run. The ratio is what sweeping the brush along the drag costs
// over writing the pixels alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/Interleaved.h"
#include "engine/render/PaintTexture.h"

namespace {

constexpr int kSize = 1024;

// A disc to colour inside a dark ring, transparent around it, as the fruit outlines are.
engine::Bitmap BigOutline() {
    engine::Bitmap picture;
    picture.width = picture.height = kSize;
    picture.rgba.assign(static_cast<size_t>(kSize) * kSize * 4, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) - 512.0f, static_cast<float>(y) - 512.0f);
            if (d > 500.0f) {
                continue;
            }
            std::uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * kSize + x) * 4];
            const std::uint8_t v = d > 490.0f ? 20 : 255;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    return picture;
}

// One stroke: a drag across the picture in 32 pointer movements, a brush of radius 16.
int Stroke(engine::PaintTexture& paint) {
    int covered = 0;
    engine::Vec2 last{120.0f, 200.0f};
    for (int i = 1; i <= 32; ++i) {
        const float t = static_cast<float>(i) / 32.0f;
        const engine::Vec2 next{120.0f + 780.0f * t, 200.0f + 600.0f * t * t};
        covered += paint.PaintLine(last, next, 16.0f, {0.9f, 0.2f, 0.2f, 1.0f});
        last = next;
    }
    return covered;
}

void BM_ColouringStroke(benchmark::State& state) {
    engine::PaintTexture paint(BigOutline());
    const int covered = Stroke(paint);
    std::vector<std::uint32_t> pixels(static_cast<size_t>(kSize) * kSize);
    std::uint32_t colour = 0xff3333e6u;
    bench_support::InterleaveEngineAndDirect(
        state, 1.0, 1e6, "us", [&] { return Stroke(paint); },
        [&] {
            std::fill_n(pixels.begin(), covered, ++colour);
            return pixels[static_cast<size_t>(covered) / 2];
        });
    state.counters["pixels"] = covered;
}
BENCHMARK(BM_ColouringStroke)->Unit(benchmark::kMicrosecond);

}  // namespace
