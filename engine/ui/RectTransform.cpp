#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// For a parent 200 wide starting at 0, with anchors and pivot at 0.5, sizeDelta 100 and
// anchoredPosition 10, the pivot lands at 110 and the widget covers 60 to 160.
RectTransform::Rect RectTransform::RectIn(const Rect& parent) const {
    const Vec2 size = parent.max - parent.min;
    const Vec2 anchorLow = parent.min + size * anchorMin;
    const Vec2 anchorHigh = parent.min + size * anchorMax;
    const Vec2 span = anchorHigh - anchorLow + sizeDelta;
    const Vec2 anchorPivot = anchorLow + (anchorHigh - anchorLow) * pivot;
    const Vec2 origin = anchorPivot + anchoredPosition - span * pivot;
    return {origin, origin + span};
}

RectTransform::Placement RectTransform::Place(Vec2 screenSize) const {
    Placement parent{{{0.0f, 0.0f}, screenSize}};
    if (const Transform* parentTransform = transform().parent()) {
        if (const auto* parentRect = parentTransform->gameObject().GetComponent<RectTransform>()) {
            parent = parentRect->Place(screenSize);
        }
    }
    // Children are laid out in the unscaled rectangle; the scale about the pivot is then one
    // more step of the map to the screen.
    const Rect own = RectIn(parent.layout);
    const Vec2 scale(transform().localScale());
    const Vec2 pivotPoint = own.min + (own.max - own.min) * pivot;
    // The offset keeps the pivot fixed: at scale 0.5 a pivot at 100 adds 50, and 50 + 0.5 * 100 is
    // 100 again.
    return {own, parent.scale * scale,
            parent.offset + parent.scale * (pivotPoint * (Vec2(1.0f) - scale))};
}

RectTransform::Rect RectTransform::ScreenRect(Vec2 screenSize) const {
    const Placement placement = Place(screenSize);
    const Vec2 a = placement.offset + placement.scale * placement.layout.min;
    const Vec2 b = placement.offset + placement.scale * placement.layout.max;
    // A negative scale swaps the corners, and Contains needs min below max.
    return {glm::min(a, b), glm::max(a, b)};
}

void RectTransform::SetScreenPosition(Vec2 point, Vec2 screenSize) {
    Placement parent{{{0.0f, 0.0f}, screenSize}};
    if (const Transform* parentTransform = transform().parent()) {
        if (const auto* parentRect = parentTransform->gameObject().GetComponent<RectTransform>()) {
            parent = parentRect->Place(screenSize);
        }
    }
    if (parent.scale.x == 0.0f || parent.scale.y == 0.0f) {
        return;
    }
    // The widget's own scale keeps its pivot in place, so only the parents' map counts.
    const Vec2 laidOut = (point - parent.offset) / parent.scale;
    // Zeroed so that RectIn gives the pivot's place at the anchor; the distance from there to
    // `laidOut` is the new value.
    anchoredPosition = Vec2(0.0f);
    const Rect atAnchor = RectIn(parent.layout);
    anchoredPosition = laidOut - (atAnchor.min + (atAnchor.max - atAnchor.min) * pivot);
}

void RectTransform::SetParentKeepingScreenRect(Transform* parent, Vec2 screenSize) {
    // Every corner of a widget's screen rectangle is a fixed point plus a fixed share of the
    // screen's size (the layout is linear in it), so what a rectangle does at every size is
    // known from two sizes: no screen and a probe screen.
    struct Linear {
        Vec2 base;
        Vec2 share;
        Vec2 At(Vec2 screen) const { return base + share * screen; }
    };
    struct Corners {
        Linear min;
        Linear max;
    };
    constexpr float kProbe = 1024.0f;
    const auto linear = [](Vec2 atNone, Vec2 atProbe) {
        return Linear{atNone, (atProbe - atNone) / kProbe};
    };
    const auto onScreen = [this](Vec2 screen) {
        const Placement p = Place(screen);
        return Rect{p.offset + p.scale * p.layout.min, p.offset + p.scale * p.layout.max};
    };
    const Rect drawnAtNone = onScreen(Vec2(0.0f));
    const Rect drawnAtProbe = onScreen(Vec2(kProbe));
    const Vec2 drawnScale = Place(Vec2(0.0f)).scale;

    transform().SetParent(parent, true);
    if (transform().parent() != parent) {
        return;  // refused, and logged
    }
    const auto parentPlacement = [parent](Vec2 screen) {
        const RectTransform* rect =
            parent != nullptr ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
        return rect != nullptr ? rect->Place(screen) : Placement{{{0.0f, 0.0f}, screen}};
    };
    const Placement parentAtNone = parentPlacement(Vec2(0.0f));
    if (parentAtNone.scale.x == 0.0f || parentAtNone.scale.y == 0.0f || drawnScale.x == 0.0f ||
        drawnScale.y == 0.0f) {
        return;
    }
    // Only the widgets above count for a widget's scale on the screen, not every transform.
    const Vec2 ownScale = drawnScale / parentAtNone.scale;
    transform().SetLocalScale({ownScale, transform().localScale().z});
    // The laid-out rectangle (before this widget's own scale about its pivot) that the new
    // parent draws as the old screen rectangle.
    const auto layoutFor = [&](const Rect& drawn, const Placement& inParent) {
        const Vec2 min = (drawn.min - inParent.offset) / inParent.scale;
        const Vec2 max = (drawn.max - inParent.offset) / inParent.scale;
        const Vec2 pivotPoint = min + (max - min) * pivot;
        return Rect{pivotPoint + (min - pivotPoint) / ownScale,
                    pivotPoint + (max - pivotPoint) / ownScale};
    };
    const Placement parentAtProbe = parentPlacement(Vec2(kProbe));
    const Rect layoutAtNone = layoutFor(drawnAtNone, parentAtNone);
    const Rect layoutAtProbe = layoutFor(drawnAtProbe, parentAtProbe);
    const Corners wanted{linear(layoutAtNone.min, layoutAtProbe.min),
                         linear(layoutAtNone.max, layoutAtProbe.max)};
    const Corners room{linear(parentAtNone.layout.min, parentAtProbe.layout.min),
                       linear(parentAtNone.layout.max, parentAtProbe.layout.max)};

    for (int axis = 0; axis < 2; ++axis) {
        // Anchors carry the share of the screen: the corner at anchor a of the parent grows
        // by min + (max - min) * a of it.
        const float roomShare = room.max.share[axis] - room.min.share[axis];
        float at = 0.0f;
        if (std::abs(roomShare) > 1e-6f) {
            anchorMin[axis] = (wanted.min.share[axis] - room.min.share[axis]) / roomShare;
            anchorMax[axis] = (wanted.max.share[axis] - room.min.share[axis]) / roomShare;
        } else {
            at = screenSize[axis];  // a parent of fixed size: match this screen
        }
        const Vec2 screen(at);
        const float low = room.min.At(screen)[axis];
        const float size = room.max.At(screen)[axis] - low;
        const float anchorLow = low + size * anchorMin[axis];
        const float anchorHigh = low + size * anchorMax[axis];
        const float min = wanted.min.At(screen)[axis];
        const float max = wanted.max.At(screen)[axis];
        sizeDelta[axis] = (max - min) - (anchorHigh - anchorLow);
        anchoredPosition[axis] =
            min + (max - min) * pivot[axis] - (anchorLow + (anchorHigh - anchorLow) * pivot[axis]);
    }
}

Vec2 RectTransform::ScreenScale() const {
    // The screen size affects only layout and offset, not scale, so zero will do.
    return Place(Vec2(0.0f)).scale;
}

namespace {

const bool kRegistered =
    RegisterType<RectTransform, Component>("RectTransform", [](TypeBuilder<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("anchoredPosition", &RectTransform::anchoredPosition)
            .Field("sizeDelta", &RectTransform::sizeDelta);
    });

}  // namespace

}  // namespace engine
