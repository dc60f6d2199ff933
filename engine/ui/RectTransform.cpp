/*
 * Turns anchors, pivot and size into screen rectangles. Place climbs to the topmost RectTransform
 * in an unbroken chain of parents, then on the way back lays out each widget with RectIn and folds
 * its scale into one map to the screen. ScreenRect applies that map, and SetScreenPosition inverts
 * the parent's.
 */
#include "engine/ui/RectTransform.h"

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
