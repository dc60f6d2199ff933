#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// One thing to draw on the HUD, in screen pixels from the bottom-left corner, back to front.
struct UiDrawItem {
    enum class Shape {
        Rect,    ///< a rectangle, with `sprite` when it shows a picture
        Circle,  ///< the disc inscribed in the rectangle (sticks and round buttons)
        Glyph,   ///< a character from `font`'s atlas
        /// the plain triangle `points`, cut to the disc inscribed in `rect` (a round map's
        /// ground); an empty `rect` cuts nothing
        Triangle,
    };
    Shape shape = Shape::Rect;
    RectTransform::Rect rect;
    Color color{1.0f};   ///< canvas-group opacity already applied
    std::string sprite;  ///< Rect only; empty: plain colour
    /// Glyph: the atlas coordinates; Rect with a sprite: the part of the picture shown.
    Vec2 uvMin{0.0f};
    Vec2 uvMax{1.0f};
    const Font* font = nullptr;  ///< Glyph only
    bool italic = false;         ///< Glyph only: drawn sheared
    float cornerRadius = 0.0f;   ///< Rect without a sprite: rounded corners, in pixels
    /// Rect: the share of a full turn shown, clockwise from the top, like a clock's hand; below
    /// 0 the whole rectangle shows. Rounded corners do not apply then.
    float radialFill = -1.0f;
    std::array<Vec2, 3> points{};  ///< Triangle only, in screen pixels
};

/// A component that draws its own HUD items (a map, a gauge) where its object's RectTransform
/// lies, for looks that the widgets below do not have. Implement it on a Behaviour of a module
/// above the widgets; the draw list asks it in the object's turn, after the object's own widget
/// looks, with the rectangle on screen and the canvas groups' opacity, and it appends its items
/// back to front. A disabled behaviour should append nothing.
class HudGraphic {
public:
    virtual ~HudGraphic() = default;
    virtual void AppendHudItems(const RectTransform::Rect& rect, float alpha, Vec2 screenSize,
                                std::vector<UiDrawItem>& out) const = 0;
};

/// Everything the HUD shows this frame: every canvas's widgets (images, buttons with their
/// looks, sliders, text, the on-screen stick and buttons, drawn procedurally, and HudGraphics), in
/// canvas order (sortingOrder, then hierarchy) and hierarchy order within a canvas. Canvas groups'
/// opacities multiply into the colours; fully transparent widgets are left out.
std::vector<UiDrawItem> BuildUiDrawList(World& world, Vec2 screenSize, const Font* regular,
                                        const Font* bold);

}  // namespace engine
