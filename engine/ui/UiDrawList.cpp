/*
 * Flattens the active canvases of a world into one ordered list of rectangles, circles and glyphs.
 * Canvases are sorted first, then each one's object tree is walked parent before child, so list
 * order is the drawing order from back to front. Each object's components append their shapes with
 * the object's group alpha already multiplied in. Open drop-down lists are held aside and appended
 * when their canvas ends, so they come after everything else in it.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"

namespace engine {
namespace {

/// Corner radius of a button drawn without a picture, in pixels.
constexpr float kButtonCorner = 14.0f;

// Only alpha changes: a colour with alpha 0.5 in a group at 0.5 ends at 0.25.
Color Faded(Color color, float alpha) {
    return {color.x, color.y, color.z, color.w * alpha};
}

// Serves both as a multiplier for a button's picture and as the fill colour of a button without
// one.
Color ButtonLook(Button::State state) {
    switch (state) {
        case Button::State::Pressed:
            return {0.70f, 0.70f, 0.70f, 1.0f};
        case Button::State::Disabled:
            return {0.78f, 0.78f, 0.78f, 0.5f};
        case Button::State::Normal:
            break;
    }
    return {0.96f, 0.96f, 0.96f, 1.0f};
}

// Collects the items of one whole draw list. It keeps the font pointers without owning them;
// without a regular font no text is added, while a missing bold font falls back to the regular
// one.
class Builder {
public:
    Builder(Vec2 screen, const Font* regular, const Font* bold)
        : screen_(screen), regular_(regular), bold_(bold) {}

    // An inactive object ends the walk of its whole subtree. Zero alpha or a missing RectTransform
    // skips only the object itself: its children are still visited and get their own alpha.
    void Object(GameObject& object, bool canvasRoot) {
        // A canvas inside another is drawn in its own turn.
        if (!object.activeInHierarchy() ||
            (!canvasRoot && object.GetComponent<Canvas>() != nullptr)) {
            return;
        }
        if (const auto* rectTransform = object.GetComponent<RectTransform>()) {
            const float alpha = CanvasGroup::EffectOn(object).alpha;
            if (alpha > 0.0f) {
                const RectTransform::Rect rect = rectTransform->ScreenRect(screen_);
                Widgets(object, rect, alpha);
                if (const auto* graphic = object.GetComponent<HudGraphic>()) {
                    graphic->AppendHudItems(rect, alpha, screen_, items);
                }
            }
        }
        for (Transform* child : object.transform().children()) {
            Object(child->gameObject(), false);
        }
    }

    /// Ends a canvas: what is open over it goes last.
    void FinishCanvas() {
        items.insert(items.end(), onTop_.begin(), onTop_.end());
        onTop_.clear();
    }

    std::vector<UiDrawItem> items;

private:
    // Returns null when nothing would be visible, so callers must check before setting more
    // fields. The pointer refers into `items` and is valid only until the next item is added,
    // which may move the storage.
    UiDrawItem* Add(UiDrawItem::Shape shape, RectTransform::Rect rect, Color color, float alpha,
                    std::string sprite = {}) {
        const Color faded = Faded(color, alpha);
        if (faded.w <= 0.0f) {
            return nullptr;
        }
        return &items.emplace_back(
            UiDrawItem{shape, rect, faded, std::move(sprite), {0, 0}, {1, 1}, nullptr, false});
    }

    void AddRounded(RectTransform::Rect rect, Color color, float alpha, float radius) {
        if (UiDrawItem* item = Add(UiDrawItem::Shape::Rect, rect, color, alpha)) {
            item->cornerRadius = radius;
        }
    }

    // The order of the blocks is the drawing order within one object. Called only for objects with
    // a RectTransform, which the text block at the end relies on.
    void Widgets(GameObject& object, const RectTransform::Rect& rect, float alpha) {
        const auto* image = object.GetComponent<Image>();
        if (image != nullptr && image->enabled()) {
            // A filled picture is cut, not squeezed: the part shown keeps its place.
            RectTransform::Rect shown = rect;
            Vec2 uvMin(0.0f);
            Vec2 uvMax(1.0f);
            // Stays negative unless the fill is radial; a radial fill keeps the full rectangle and
            // texture range and passes its share on in the item.
            float radial = -1.0f;
            if (image->filled) {
                const float f = image->fillAmount();
                if (image->fillMethod == Image::FillMethod::Radial360) {
                    radial = f;
                } else if (image->fillMethod == Image::FillMethod::Vertical) {
                    // Keeps the bottom part: at a fill of 0.25, a rectangle with y from 100 to 300
                    // shows 100 to 150 with v from 0.75 to 1. Cutting both by the same share keeps
                    // the picture from being stretched.
                    shown.max.y = shown.min.y + (rect.max.y - rect.min.y) * f;
                    uvMin.y = 1.0f - f;
                } else {
                    shown.max.x = shown.min.x + (rect.max.x - rect.min.x) * f;
                    uvMax.x = f;
                }
            }
            const auto* button = object.GetComponent<Button>();
            // With a picture the button only tints it; the plain rounded box further down is for a
            // button that has no enabled image.
            const Color tint = button != nullptr && button->enabled()
                                   ? image->color * ButtonLook(button->CurrentState())
                                   : image->color;
            if (UiDrawItem* item =
                    Add(UiDrawItem::Shape::Rect, shown, tint, alpha, image->activeSprite())) {
                item->uvMin = uvMin;
                item->uvMax = uvMax;
                item->cornerRadius = image->cornerRadius;
                item->radialFill = radial;
            }
        } else if (const auto* button = object.GetComponent<Button>();
                   button != nullptr && button->enabled()) {
            AddRounded(rect, ButtonLook(button->CurrentState()), alpha, kButtonCorner);
        }
        if (const auto* slider = object.GetComponent<Slider>();
            slider != nullptr && slider->enabled()) {
            // A radius of half the height makes the ends of the bar semicircles.
            const float round = 0.5f * (rect.max.y - rect.min.y);
            AddRounded(rect, {0.15f, 0.15f, 0.15f, 0.8f}, alpha, round);
            RectTransform::Rect fill = rect;
            fill.max.x = rect.min.x + (rect.max.x - rect.min.x) * slider->normalizedValue();
            // An empty bar gets no fill item at all.
            if (fill.max.x > fill.min.x) {
                AddRounded(fill, {0.30f, 0.75f, 0.35f, 1.0f}, alpha, round);
            }
        }
        if (const auto* stick = object.GetComponent<TouchJoystick>();
            stick != nullptr && stick->enabled()) {
            Add(UiDrawItem::Shape::Circle, rect, {1.0f, 1.0f, 1.0f, 0.25f}, alpha);
            const Vec2 centre = (rect.min + rect.max) * 0.5f;
            const Vec2 half = (rect.max - rect.min) * 0.5f;
            // The knob's centre reaches the rectangle's edge at full deflection, so the knob
            // extends past it: with a half size of 100, its own half size is 40 and it ends 140
            // from the centre.
            const Vec2 knob = centre + stick->Value() * half;
            const Vec2 knobHalf = half * 0.4f;
            Add(UiDrawItem::Shape::Circle, {knob - knobHalf, knob + knobHalf},
                {1.0f, 1.0f, 1.0f, stick->IsHeld() ? 0.8f : 0.55f}, alpha);
        }
        if (const auto* pad = object.GetComponent<TouchButton>();
            pad != nullptr && pad->enabled()) {
            Add(UiDrawItem::Shape::Circle, rect,
                {1.0f, 1.0f, 1.0f, pad->IsPressed() ? 0.7f : 0.35f}, alpha);
            Label(pad->buttonName, rect, 0.3f * (rect.max.y - rect.min.y), {0.1f, 0.1f, 0.1f, 1.0f},
                  alpha, Text::Alignment::MiddleCenter, false);
        }
        if (const auto* list = object.GetComponent<Dropdown>();
            list != nullptr && list->enabled()) {
            DropdownLook(*list, rect, alpha);
        }
        if (const auto* text = object.GetComponent<Text>(); text != nullptr && text->enabled()) {
            // A scaled widget's text grows and shrinks with it.
            const float scale = std::abs(object.GetComponent<RectTransform>()->ScreenScale().y);
            // The absolute value above keeps the font size positive for a mirrored widget; a
            // widget scaled to zero height gets no text.
            if (scale > 0.0f) {
                Label(text->text, rect, text->fontSize * scale, text->color, alpha, text->alignment,
                      text->richText);
            }
        }
    }

    /// The closed drop-down: its box, the chosen option and a chevron. Its open list goes over
    /// the rest of the canvas, so it is kept until the canvas is done.
    void DropdownLook(const Dropdown& list, const RectTransform::Rect& rect, float alpha) {
        const float height = rect.max.y - rect.min.y;
        const float pad = 0.3f * height;
        const Color ink{0.12f, 0.14f, 0.2f, 1.0f};
        AddRounded(rect, {0.97f, 0.97f, 0.97f, 1.0f}, alpha, kButtonCorner);
        // Leaves a square as wide as the box is high free on the right for the chevron.
        const RectTransform::Rect caption{{rect.min.x + pad, rect.min.y},
                                          {rect.max.x - height, rect.max.y}};
        Label(list.captionText(), caption, 0.45f * height, ink, alpha, Text::Alignment::MiddleLeft,
              false);
        const Vec2 chevron(rect.max.x - height * 0.5f, (rect.min.y + rect.max.y) * 0.5f);
        const Vec2 half(height * 0.22f);
        Add(UiDrawItem::Shape::Rect, {chevron - half, chevron + half}, ink, alpha, "Chevron");
        if (!list.IsExpanded()) {
            return;
        }
        std::vector<UiDrawItem> mine;
        // Add and Label write only to `items`, so the canvas's items are parked in `mine` while
        // the rows are built in an empty list.
        std::swap(mine, items);
        for (int i = 0; i < static_cast<int>(list.options.size()); ++i) {
            const RectTransform::Rect row = Dropdown::OptionRect(rect, i);
            const bool chosen = i == list.value();
            Add(UiDrawItem::Shape::Rect, row,
                chosen ? Color{0.85f, 0.92f, 1.0f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 1.0f}, alpha);
            Label(list.options[static_cast<size_t>(i)], {{row.min.x + pad, row.min.y}, row.max},
                  0.45f * height, ink, alpha, Text::Alignment::MiddleLeft, false);
        }
        // Swaps back: `items` holds the canvas's items again and `mine` the rows, which wait in
        // `onTop_` for FinishCanvas.
        std::swap(mine, items);
        onTop_.insert(onTop_.end(), mine.begin(), mine.end());
    }

    // Text wrapped to the rectangle's width and placed in it as `alignment` says.
    void Label(const std::string& text, const RectTransform::Rect& rect, float size, Color color,
               float alpha, Text::Alignment alignment, bool rich) {
        if (regular_ == nullptr || text.empty()) {
            return;
        }
        const float width = rect.max.x - rect.min.x;
        const float height = rect.max.y - rect.min.y;
        const TextLayout layout = LayoutText(*regular_, bold_, text, size, color, width, rich);
        // Shares of the free space left of and above the text (and of each line, within the
        // block).
        const auto index = static_cast<int>(alignment);
        // Relies on the order of the Alignment values, three columns to a row: LowerCenter is 7,
        // so 7 % 3 = 1 gives 0.5 across and 7 / 3 = 2 gives 1 down.
        const float across = static_cast<float>(index % 3) * 0.5f;
        const float down = static_cast<float>(index / 3) * 0.5f;
        // The origin is the block's top-left corner. A block 120 wide, centred in a width of 200,
        // starts 40 from the left. Text taller than the rectangle makes the free height negative,
        // so lower alignments spill over the top and middle ones over both edges.
        const Vec2 origin(rect.min.x + (width - layout.size.x) * across,
                          rect.max.y - (height - layout.size.y) * down);
        for (const TextQuad& quad : layout.quads) {
            // Each line sits in the block as the block sits in the rectangle.
            const Vec2 line(
                (layout.size.x - layout.lineWidths[static_cast<size_t>(quad.line)]) * across, 0.0f);
            UiDrawItem item;
            item.shape = UiDrawItem::Shape::Glyph;
            item.rect = {origin + line + quad.min, origin + line + quad.max};
            item.color = Faded(quad.color, alpha);
            item.uvMin = quad.uvMin;
            item.uvMax = quad.uvMax;
            item.font = quad.bold && bold_ != nullptr ? bold_ : regular_;
            item.italic = quad.italic;
            if (item.color.w > 0.0f) {
                items.push_back(item);
            }
        }
    }

    Vec2 screen_;
    const Font* regular_;
    const Font* bold_;
    std::vector<UiDrawItem> onTop_;
};

}  // namespace

// Gathers the canvases of all the listed scenes before drawing any, so sorting order counts across
// scenes.
std::vector<UiDrawItem> BuildUiDrawList(World& world, Vec2 screenSize, const Font* regular,
                                        const Font* bold) {
    // Canvases on active objects, lowest sorting order first; equal orders keep hierarchy order.
    std::vector<Canvas*> canvases;
    std::vector<Scene*> scenes = world.Scenes().ScenesWithKeptObjects();
    for (Scene* scene : scenes) {
        for (const auto& object : scene->Objects()) {
            // A canvas left out here is not drawn through an enclosing one either, as the walk
            // stops at any nested canvas, enabled or not.
            if (auto* canvas = object->GetComponent<Canvas>();
                canvas != nullptr && canvas->IsActiveAndEnabled()) {
                canvases.push_back(canvas);
            }
        }
    }
    // Must be a stable sort: orders 1, 0, 1 become 0, 1, 1 with the two equal canvases still in
    // the order they were found.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    Builder builder(screenSize, regular, bold);
    for (Canvas* canvas : canvases) {
        builder.Object(canvas->gameObject(), true);
        // Finishing before the next canvas starts puts an open list over its own canvas but under
        // the canvases that follow.
        builder.FinishCanvas();
    }
    // A member is not moved implicitly on return, so the explicit move avoids copying the list;
    // the builder is not used afterwards.
    return std::move(builder.items);
}

}  // namespace engine
