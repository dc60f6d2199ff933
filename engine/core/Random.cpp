/*
 * Draws uniform numbers from a seeded engine. The static forms forward to the current world's
 * generator, so their callers share one sequence of draws.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

int Random::NextInt(int min, int maxExclusive) {
    // The distribution needs min <= max and includes its upper bound, so (0, 3) draws 0, 1 or 2.
    // An empty range returns without advancing the engine.
    if (maxExclusive <= min) {
        return min;
    }
    std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
    return dist(engine_);
}

float Random::NextFloat(float min, float max) {
    if (max <= min) {
        return min;
    }
    // uniform_real_distribution excludes its upper bound; the nudge makes `max` reachable.
    std::uniform_real_distribution<float> dist(min, std::nextafter(max, max + 1.0f));
    return dist(engine_);
}

int Random::Range(int min, int maxExclusive) {
    return World::Current().Random().NextInt(min, maxExclusive);
}
float Random::Range(float min, float max) {
    return World::Current().Random().NextFloat(min, max);
}
float Random::value() {
    return World::Current().Random().NextValue();
}

}  // namespace engine
