#pragma once

#include <memory>
#include <string>

#include "engine/core/EventList.h"
#include "engine/math/Math.h"
#include "engine/render/PaintTexture.h"
#include "engine/ui/DragTarget.h"

namespace engine {

/// A picture on the HUD that the player colours by dragging a pointer over it. When it wakes it
/// makes a PaintTexture from the built-in outline picture `picture` and shows it through the
/// Image on its object; every drag movement then sweeps a round brush of `brushColor` from the
/// previous pointer position to the new one, over the areas to colour and nowhere else.
///
/// The picture is stretched over the object's RectTransform; `brushRadius` is in the picture's
/// pixels.
class PaintSurface final : public DragTarget {
public:
    /// A built-in picture's name (see BuiltinTexture): light, opaque areas are the ones painted.
    std::string picture;
    Color brushColor{1.0f, 0.85f, 0.1f, 1.0f};
    float brushRadius = 12.0f;
    /// Raised for every drag movement whose brush covered some of the areas to colour, painted
    /// before or not: one stroke.
    EventList onStroke;
    /// Raised when a drag over the picture ends.
    EventList onStrokeEnd;

    /// Makes the paint texture; an unknown picture is named in an error and nothing is painted.
    void Awake() override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDragMove(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    /// Puts the picture back uncoloured.
    void Clear();
    /// The share of the areas to colour that has been painted, 0 to 1.
    float Coverage() const;
    /// The painted picture; nullptr before Awake or without a picture.
    const PaintTexture* Texture() const { return texture_.get(); }

private:
    /// The screen position, in pixels from the bottom-left corner, in the picture's pixels.
    Vec2 ToPicture(Vec2 screenPosition) const;

    std::unique_ptr<PaintTexture> texture_;
    Vec2 last_{0.0f};
};

}  // namespace engine
