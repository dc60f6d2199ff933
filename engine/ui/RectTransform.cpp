#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

RectTransform::Rect RectTransform::RectIn(const Rect& parent) const {
    const Vec2 size = parent.max - parent.min;
    const Vec2 anchorLow = parent.min + size * anchorMin;
    const Vec2 anchorHigh = parent.min + size * anchorMax;
    const Vec2 span = anchorHigh - anchorLow + sizeDelta;
    const Vec2 anchorPivot = anchorLow + (anchorHigh - anchorLow) * pivot;
    const Vec2 origin = anchorPivot + anchoredPosition - span * pivot;
    return {origin, origin + span};
}

RectTransform::Rect RectTransform::ScreenRect(Vec2 screenSize) const {
    Rect parentRect{{0.0f, 0.0f}, screenSize};
    if (const Transform* parent = transform().parent()) {
        if (const auto* parentRectTransform = parent->gameObject().GetComponent<RectTransform>()) {
            parentRect = parentRectTransform->ScreenRect(screenSize);
        }
    }
    return RectIn(parentRect);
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
