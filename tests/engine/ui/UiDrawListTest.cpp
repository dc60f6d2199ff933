/*
 * Checks the flat list of rectangles, circles and glyphs that the engine builds from a tree of UI
 * components. The fixture puts a canvas into the world, Widget hangs objects under it at known
 * pixel positions, and Draw builds the list for a 1280 x 720 screen. Tests read the list by index,
 * because its order is the drawing order and a later item lies over an earlier one. Y grows
 * upwards, so a rectangle's max.y is its top edge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/UiDrawList.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::UiDrawItem;
using engine::Vec2;

class UiDrawing : public testing_support::WorldTest {
protected:
    void SetUp() override {
        // Without the typeface file the font stays null and Draw passes that null on. The tests
        // that need glyphs then skip themselves, while the others still run.
        if (std::filesystem::exists(engine::Font::DefaultPath())) {
            font = engine::Font::Load(engine::Font::DefaultPath(), 32.0f);
        }
        canvas = &world().CreateObject("HUD");
        canvas->AddComponent<engine::Canvas>();
    }
    // With both anchors and the pivot at the lower-left corner, anchoredPosition is where the
    // widget's own lower-left corner goes and sizeDelta is its full size. At (100, 200) with size
    // (400, 20) it spans x 100 to 500 and y 200 to 220. A null parent means the canvas.
    engine::GameObject& Widget(const std::string& name, engine::GameObject* parent, Vec2 at,
                               Vec2 size) {
        engine::GameObject& object = world().CreateObject(name);
        object.transform().SetParent(&(parent != nullptr ? *parent : *canvas).transform(), false);
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.pivot = {0, 0};
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        return object;
    }
    // Builds a new list from the components as they are now, so a test can change a field and call
    // this again without stepping the world.
    std::vector<UiDrawItem> Draw() {
        return engine::BuildUiDrawList(world(), {1280, 720}, font.get(), nullptr);
    }
    std::shared_ptr<engine::Font> font;
    engine::GameObject* canvas = nullptr;
};

TEST_F(UiDrawing, WidgetsDrawInHierarchyOrderWithTheirGroupsOpacity) {
    // The group starts at the origin and covers the screen, so its children's positions are still
    // screen pixels.
    engine::GameObject& controls = Widget("Controls", nullptr, {0, 0}, {1280, 720});
    auto& group = controls.AddComponent<engine::CanvasGroup>();
    auto& image = Widget("Panel", &controls, {100, 100}, {200, 50}).AddComponent<engine::Image>();
    image.color = {1, 0, 0, 1};
    image.filled = true;
    image.SetFillAmount(0.5f);
    Widget("Bar", &controls, {100, 200}, {400, 20}).AddComponent<engine::Slider>().SetValue(0.25f);

    // Two widgets give three items: one for the image and two for the slider, whose filled part
    // comes last. Half of 200 pixels and a quarter of 400 both make 100.
    auto items = Draw();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].color, engine::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(items[0].rect.max.x - items[0].rect.min.x, 100.0f) << "half filled";
    EXPECT_FLOAT_EQ(items[2].rect.max.x - items[2].rect.min.x, 100.0f) << "a quarter of the bar";

    // The image's own alpha of 1 times the group's 0.5 gives 0.5. At 0 the items are left out of
    // the list, not emitted as transparent ones.
    group.alpha = 0.5f;
    items = Draw();
    EXPECT_FLOAT_EQ(items[0].color.w, 0.5f);
    group.alpha = 0.0f;
    EXPECT_TRUE(Draw().empty()) << "invisible controls draw nothing";
}

TEST_F(UiDrawing, ButtonsShowTheirStateAndTheStickItsDeflection) {
    auto& button = Widget("Skip", nullptr, {10, 10}, {100, 40}).AddComponent<engine::Button>();
    auto& stick =
        Widget("Stick", nullptr, {100, 100}, {200, 200}).AddComponent<engine::TouchJoystick>();
    // The button was created first, so it is item 0. Its colour has to be read before the button
    // is disabled below.
    const float normal = Draw()[0].color.x;
    button.interactable = false;
    EXPECT_LT(Draw()[0].color.w, 1.0f) << "disabled buttons look faded";

    // The stick spans 100 to 300 on both axes around (200, 200). This touch deflects it by 100
    // pixels, so the middle of the knob, the last item, must land at x = 300.
    world().System<engine::PointerInput>().PointerDown(1, {300, 200});  // right edge, centre
    const auto items = Draw();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].shape, UiDrawItem::Shape::Circle);
    const float knobX = (items[2].rect.min.x + items[2].rect.max.x) * 0.5f;
    EXPECT_NEAR(knobX, 300.0f, 1.0f) << "the knob follows the finger";
    EXPECT_TRUE(stick.IsHeld());
    EXPECT_GT(normal, 0.9f);
}

TEST_F(UiDrawing, TextBecomesGlyphsInsideItsRectangle) {
    if (font == nullptr) {
        GTEST_SKIP() << "the HUD typeface is not installed";
    }
    auto& text = Widget("Reward", nullptr, {500, 300}, {300, 80}).AddComponent<engine::Text>();
    text.text = "X250";
    text.fontSize = 40.0f;
    const auto items = Draw();
    // One glyph for each character of "X250".
    ASSERT_EQ(items.size(), 4u);
    for (const UiDrawItem& item : items) {
        EXPECT_EQ(item.shape, UiDrawItem::Shape::Glyph);
        EXPECT_EQ(item.font, font.get());
        // The rectangle spans y 300 to 380. Glyphs may pass its left and top edges by 1 pixel and
        // its bottom edge by 12.
        EXPECT_GE(item.rect.min.x, 500.0f - 1.0f);
        EXPECT_LE(item.rect.max.y, 380.0f + 1.0f);
        EXPECT_GE(item.rect.min.y, 300.0f - 12.0f);
    }
}

TEST_F(UiDrawing, TextLinesSitWhereTheAlignmentSays) {
    if (font == nullptr) {
        GTEST_SKIP() << "the HUD typeface is not installed";
    }
    // A rectangle from (200, 100) to (800, 400), two lines of different widths.
    auto& text = Widget("Label", nullptr, {200, 100}, {600, 300}).AddComponent<engine::Text>();
    text.text = "Mission complete\nok";
    text.fontSize = 40.0f;
    using A = engine::Text::Alignment;
    struct Case {
        A alignment;
        float centreX;  ///< where each line's middle should be; 0 for left-aligned lines
        // It is false for MiddleCenter too, which the last checks tell from LowerRight by the
        // alignment itself.
        bool top;       ///< the block against the top edge, else against the bottom
    };
    for (const Case c : {Case{A::UpperLeft, 0.0f, true}, Case{A::UpperCenter, 500.0f, true},
                         Case{A::MiddleCenter, 500.0f, false}, Case{A::LowerRight, 0.0f, false}}) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        text.alignment = c.alignment;
        const auto items = Draw();
        ASSERT_FALSE(items.empty());
        // The two lines, told apart by height.
        const float split = (items.front().rect.min.y + items.back().rect.max.y) * 0.5f;
        // The start values lie far outside the screen, so the first glyph of a line replaces them.
        float left[2] = {1e9f, 1e9f};
        float right[2] = {-1e9f, -1e9f};
        float top = -1e9f;
        float bottom = 1e9f;
        for (const UiDrawItem& item : items) {
            const int line = (item.rect.min.y + item.rect.max.y) * 0.5f > split ? 0 : 1;
            left[line] = std::min(left[line], item.rect.min.x);
            right[line] = std::max(right[line], item.rect.max.x);
            top = std::max(top, item.rect.max.y);
            bottom = std::min(bottom, item.rect.min.y);
        }
        for (int line = 0; line < 2; ++line) {
            // Each line is checked by itself, since aligning the block as a whole would leave the
            // shorter "ok" off the edge or the centre. The middle of 200 to 800 is 500.
            if (c.centreX > 0.0f) {
                EXPECT_NEAR((left[line] + right[line]) * 0.5f, c.centreX, 4.0f) << "line " << line;
            } else if (c.alignment == A::UpperLeft) {
                EXPECT_NEAR(left[line], 200.0f, 6.0f) << "line " << line;
            } else {
                EXPECT_NEAR(right[line], 800.0f, 6.0f) << "line " << line;
            }
        }
        if (c.top) {
            EXPECT_GT(top, 400.0f - 20.0f);
        } else if (c.alignment == A::LowerRight) {
            EXPECT_LT(bottom, 100.0f + 20.0f);
        } else {
            EXPECT_NEAR((top + bottom) * 0.5f, 250.0f, 20.0f);
        }
    }
}

TEST_F(UiDrawing, AnOpenDropdownListIsDrawnOverTheRestOfItsCanvas) {
    auto& list = Widget("List", nullptr, {100, 500}, {300, 60}).AddComponent<engine::Dropdown>();
    list.options = {"One", "Two"};
    auto& later = Widget("Later", nullptr, {100, 380}, {300, 60}).AddComponent<engine::Image>();
    later.color = {0, 0, 1, 1};
    auto isLater = [](const UiDrawItem& item) { return item.color == engine::Color(0, 0, 1, 1); };
    // The blue image has exactly the size and place of the second row, y 380 to 440, so the test
    // on its red part is what keeps it out. The list's own box reaches up to y = 560 and fails the
    // max.y test.
    auto rowOf = [](const UiDrawItem& item) {
        // The rows are the list's width and height, below it.
        return item.shape == UiDrawItem::Shape::Rect && item.rect.max.y <= 500.0f &&
               item.rect.max.x - item.rect.min.x == 300.0f &&
               item.rect.max.y - item.rect.min.y == 60.0f && item.color.z > 0.9f &&
               item.color.x > 0.8f;
    };
    const auto closed = Draw();
    EXPECT_EQ(std::count_if(closed.begin(), closed.end(), rowOf), 0);

    list.Show();
    const auto open = Draw();
    ASSERT_EQ(std::count_if(open.begin(), open.end(), rowOf), 2);
    const auto laterAt = std::find_if(open.begin(), open.end(), isLater);
    const auto firstRow = std::find_if(open.begin(), open.end(), rowOf);
    // Both iterators point into the same vector, so comparing them compares drawing order. If the
    // image were not drawn, laterAt would be the end and the check would fail.
    EXPECT_LT(laterAt, firstRow) << "the rows come after the image that follows the list";
}

}  // namespace
