#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// Seedable source of random numbers. Game code uses the world's one through the statics;
/// tests seed it for repeatable runs.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x6b6f7261u) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    /// An integer from min to maxExclusive - 1; min when the range is empty.
    int NextInt(int min, int maxExclusive);
    /// A float from min to max inclusive.
    float NextFloat(float min, float max);
    /// A float from 0 to 1 inclusive.
    float NextValue() { return NextFloat(0.0f, 1.0f); }

    /// The current world's generator.
    static int Range(int min, int maxExclusive);
    static float Range(float min, float max);
    static float value();

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
