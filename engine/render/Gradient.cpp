/*
 * Evaluates a gradient by sampling its colour keys and its alpha keys apart, so the two lists may
 * differ in length and in times. Each sampling sorts a copy of the keys, which lets them stand in
 * any order and leaves the gradient unchanged.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine {
namespace {

// The value of keys (sorted by time or not) at t, linear between neighbours.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    if (keys.empty()) {
        return fallback;
    }
    std::vector<Key> sorted = keys;
    // Stable, so keys that share a time keep their order and form a hard step: with two keys at
    // 0.5, t = 0.5 gives the first, and a t just above it blends from the second.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    if (t <= sorted.front().time) {
        return get(sorted.front());
    }
    for (size_t i = 1; i < sorted.size(); ++i) {
        if (t <= sorted[i].time) {
            const float span = sorted[i].time - sorted[i - 1].time;
            const float f = span > 0.0f ? (t - sorted[i - 1].time) / span : 1.0f;
            return get(sorted[i - 1]) + (get(sorted[i]) - get(sorted[i - 1])) * f;
        }
    }
    return get(sorted.back());
}

}  // namespace

Gradient Gradient::Between(Color from, Color to) {
    Gradient g;
    g.colorKeys = {{Vec3(from), 0.0f}, {Vec3(to), 1.0f}};
    g.alphaKeys = {{from.w, 0.0f}, {to.w, 1.0f}};
    return g;
}

Color Gradient::Evaluate(float t) const {
    t = Clamp01(t);
    const Vec3 color = Sample(colorKeys, t, Vec3(1.0f), [](const ColorKey& k) { return k.color; });
    const float alpha = Sample(alphaKeys, t, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return {color, alpha};
}

}  // namespace engine
