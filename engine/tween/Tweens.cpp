/*
 * Builds tweens of common component values by handing a getter and a setter to Between, which
 * registers them with the current world's TweenSystem. The lambdas capture nothing and take the
 * component as an argument, because TweenSystem::Of binds it. The returned reference is to a tween
 * that the system owns and erases once killed, so it suits immediate setup rather than long
 * storage.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Each writes through the component it belongs to, reached again on every write.
template <class T, class Owner, class Get, class Set>
Tween& Between(Owner& owner, Get get, Set set, T to, float duration) {
    // T has to be given explicitly, as it cannot be deduced from nullopt.
    return World::Current().System<TweenSystem>().Of<T>(owner, get, set, std::nullopt, to,
                                                        duration);
}

}  // namespace

Tween& TweenFade(CanvasGroup& group, float to, float duration) {
    return Between<float>(
        group, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float v) { g.alpha = v; },
        to, duration);
}

Tween& TweenColor(Image& image, Color to, float duration) {
    return Between<Color>(
        image, [](Image& i) { return i.color; }, [](Image& i, Color v) { i.color = v; }, to,
        duration);
}

Tween& TweenColor(Text& text, Color to, float duration) {
    return Between<Color>(
        text, [](Text& t) { return t.color; }, [](Text& t, Color v) { t.color = v; }, to, duration);
}

// The path is fixed in world space: each write sets the object back on it even if its parent has
// moved.
Tween& TweenMove(Transform& transform, Vec3 to, float duration) {
    return Between<Vec3>(
        transform, [](Transform& t) { return t.position(); },
        [](Transform& t, Vec3 v) { t.SetPosition(v); }, to, duration);
}

Tween& TweenLocalMove(Transform& transform, Vec3 to, float duration) {
    return Between<Vec3>(
        transform, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vec3 v) { t.SetLocalPosition(v); }, to, duration);
}

Tween& TweenScale(Transform& transform, Vec3 to, float duration) {
    return Between<Vec3>(
        transform, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vec3 v) { t.SetLocalScale(v); }, to, duration);
}

// Quat selects the spherical blend in TweenSystem, normalised at each step, where the other types
// blend in a straight line.
Tween& TweenRotate(Transform& transform, Quat to, float duration) {
    return Between<Quat>(
        transform, [](Transform& t) { return t.localRotation(); },
        [](Transform& t, Quat v) { t.SetLocalRotation(v); }, to, duration);
}

Tween& TweenAnchorPos(RectTransform& rect, Vec2 to, float duration) {
    return Between<Vec2>(
        rect, [](RectTransform& r) { return r.anchoredPosition; },
        [](RectTransform& r, Vec2 v) { r.anchoredPosition = v; }, to, duration);
}

// The tween's target is the RectTransform although the scale lives in its Transform, so this
// overload and the Transform one can both write the same scale.
Tween& TweenScale(RectTransform& rect, Vec3 to, float duration) {
    return Between<Vec3>(
        rect, [](RectTransform& r) { return r.transform().localScale(); },
        [](RectTransform& r, Vec3 v) { r.transform().SetLocalScale(v); }, to, duration);
}

}  // namespace engine
