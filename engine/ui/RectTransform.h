#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

/// Placement of a widget inside its parent's rectangle. Anchors are fractions of the parent
/// (0,0 bottom-left to 1,1 top-right); with equal min and max anchors the widget has the fixed
/// size `sizeDelta`, otherwise `sizeDelta` is added to the anchored span. Units are pixels.
class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    struct Rect {
        Vec2 min{0.0f};
        Vec2 max{0.0f};
        bool Contains(Vec2 point) const {
            return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
        }
        /// True when the two share some area; rectangles that only touch along an edge do not.
        bool Overlaps(const Rect& o) const {
            return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
        }
    };
    /// This widget's rectangle inside a parent rectangle.
    Rect RectIn(const Rect& parent) const;
    /// This widget's rectangle on a screen of the given size, through the rectangles of the
    /// RectTransforms above it (a parent without one spans the whole screen). The x and y of
    /// each one's local scale shrink or grow it, and everything inside it, around its pivot.
    Rect ScreenRect(Vec2 screenSize) const;
    /// The product of the local scales (x and y) of this widget and the widgets above it: how
    /// much bigger than laid out it is drawn, text included.
    Vec2 ScreenScale() const;
    /// Moves the widget (through anchoredPosition) so that its pivot sits at `point`, in pixels
    /// from the bottom-left corner of a screen of the given size. Inside a parent scaled to
    /// nothing there is no such place, and the widget stays where it is.
    void SetScreenPosition(Vec2 point, Vec2 screenSize);
    /// Moves the widget under `parent` (nullptr: the scene root) where it is drawn where it was:
    /// its scale makes up for the scales of the widgets it leaves and joins, and its anchors,
    /// size and position are worked out again inside the new parent's rectangle. The rectangle
    /// on the screen is then the same at every screen size, except along an axis in which the
    /// new parent keeps a fixed size: there it is the same on a screen of `screenSize`. Inside a
    /// parent scaled to nothing, or scaled to nothing itself, the widget has no such place and
    /// is only moved, as Transform::SetParent keeping the world placement moves it.
    void SetParentKeepingScreenRect(Transform* parent, Vec2 screenSize);

private:
    /// Where a widget lies before scaling, and the map from there to the screen:
    /// screen point = offset + scale * laid-out point.
    struct Placement {
        Rect layout;
        Vec2 scale{1.0f};
        Vec2 offset{0.0f};
    };
    Placement Place(Vec2 screenSize) const;
};

}  // namespace engine
