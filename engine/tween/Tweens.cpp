/*
 * Builds ready-made fade and scale tweens by handing getter and setter lambdas to the current
 * world's TweenSystem, which later reads the start value and writes each step.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

// Each writes through the component it belongs to, reached again on every write.
template <class T, class Owner, class Get, class Set>
Tween& Between(Owner& owner, Get get, Set set, T to, float duration) {
    // With nullopt as the start, the getter runs only when the tween begins, so a change made
    // during the delay still counts.
    return World::Current().System<TweenSystem>().Of<T>(owner, get, set, std::nullopt, to,
                                                        duration);
}

}  // namespace

Tween& TweenFade(CanvasGroup& group, float to, float duration) {
    return Between<float>(
        group, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float v) { g.alpha = v; },
        to, duration);
}

Tween& TweenScale(Transform& transform, Vec3 to, float duration) {
    return Between<Vec3>(
        transform, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vec3 v) { t.SetLocalScale(v); }, to, duration);
}

}  // namespace engine
