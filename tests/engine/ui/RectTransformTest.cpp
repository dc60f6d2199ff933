/*
 * Checks that moving a widget to another parent leaves it where it was on the screen. Both tests
 * build nested widgets through Widget(), record ScreenRect, call SetParentKeepingScreenRect and
 * compare the rectangles again through ExpectSameRect. Under the canvas the match must hold at
 * several screen sizes. Under a parent of fixed size it is checked only at the size passed to the
 * call.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::RectTransform;
using engine::Vec2;

struct Layout {
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 position;
    Vec2 size;
    float scale = 1.0f;
};

// A canvas spanning the screen, and widgets under it.
class RectTransformTest : public testing_support::WorldTest {
protected:
    // The canvas object exists from construction on, but it gets its Canvas component only in
    // SetUp, so tests can hang widgets under it from their first line.
    RectTransformTest() { canvas = &world().CreateObject("HUD"); }
    void SetUp() override { canvas->AddComponent<engine::Canvas>(); }

    // Creates an object under the parent and copies the layout into its RectTransform field by
    // field. The scale applies to x and y alike, while z stays at 1.
    RectTransform& Widget(const std::string& name, engine::GameObject& parent, const Layout& l) {
        engine::GameObject& object = world().CreateObject(name);
        object.transform().SetParent(&parent.transform(), false);
        object.transform().SetLocalScale({l.scale, l.scale, 1.0f});
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = l.anchorMin;
        rect.anchorMax = l.anchorMax;
        rect.pivot = l.pivot;
        rect.anchoredPosition = l.position;
        rect.sizeDelta = l.size;
        return rect;
    }

    engine::GameObject* canvas = nullptr;
};

// Compares edges to a hundredth of a pixel rather than exactly, because the new layout is worked
// out in floats. The text in `what` tells which rectangle and screen failed.
void ExpectSameRect(const RectTransform::Rect& actual, const RectTransform::Rect& expected,
                    const std::string& what) {
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_NEAR(actual.min[axis], expected.min[axis], 1e-2f) << what << ", axis " << axis;
        EXPECT_NEAR(actual.max[axis], expected.max[axis], 1e-2f) << what << ", axis " << axis;
    }
}

// The first entry is the size handed to the move, and the other two show whether the result
// follows the screen. From the first to the second the width falls from 1280 to 800 while the
// height grows from 720 to 1200, so an error in one axis cannot hide behind the other.
const Vec2 kScreens[] = {{1280, 720}, {800, 1200}, {2560, 1080}};

TEST_F(RectTransformTest, MovedUnderTheCanvasAWidgetKeepsItsScreenRectangleAtEverySize) {
    struct Case {
        const char* name;
        // Builds the panels the widget first sits in and returns the innermost.
        std::function<engine::GameObject&()> panels;
        Layout widget;
    };
    // The panels are built only when a case runs, since each entry holds a function and not an
    // object. The cases share one canvas, and the objects of earlier cases stay under it.
    const std::vector<Case> cases{
        {"a group without a rectangle, the map in the HUD's corner",
         [this]() -> engine::GameObject& {
             engine::GameObject& group = world().CreateObject("Indicators");
             group.transform().SetParent(&canvas->transform(), false);
             group.AddComponent<engine::CanvasGroup>();
             return group;
         },
         {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-105, -215}, {170, 170}}},
        {"a half-size panel of fixed size, a stretched widget",
         [this]() -> engine::GameObject& {
             return Widget("Panel", *canvas, {{0, 0}, {0, 0}, {0, 0}, {50, 60}, {400, 300}, 0.5f})
                 .gameObject();
         },
         {{0, 0}, {1, 0.5f}, {0, 1}, {5, 7}, {-20, -10}}},
        {"stretched panels, one scaled, a scaled widget",
         [this]() -> engine::GameObject& {
             engine::GameObject& outer =
                 Widget("Outer", *canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {10, -5}, {-100, -80}})
                     .gameObject();
             return Widget("Inner", outer, {{0.5f, 0}, {1, 1}, {1, 0.5f}, {-30, 0}, {0, -40}, 1.5f})
                 .gameObject();
         },
         {{0.25f, 0.25f}, {0.75f, 0.5f}, {0.3f, 0.7f}, {12, -8}, {30, 20}, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& widget = Widget("Widget", c.panels(), c.widget);
        // Something laid out inside the widget moves with it.
        RectTransform& inside =
            Widget("Inside", widget.gameObject(), {{1, 0}, {1, 0}, {1, 0}, {-4, 3}, {20, 10}});
        // Two rectangles are stored per screen, the widget's and then the inner one's, so screen i
        // is found at 2 * i and 2 * i + 1. The second screen, for example, uses entries 2 and 3.
        std::vector<RectTransform::Rect> before;
        for (Vec2 screen : kScreens) {
            before.push_back(widget.ScreenRect(screen));
            before.push_back(inside.ScreenRect(screen));
        }
        // Scales multiply down the hierarchy. In the last case the inner panel has 1.5 and the
        // widget 2, so the inner widget is drawn at 3, and that must survive the loss of the
        // panel.
        const Vec2 scale = inside.ScreenScale();

        // Only the first screen size is given, yet the loop below expects a match on all three, so
        // the anchors have to be converted too and not just the position and size.
        widget.SetParentKeepingScreenRect(&canvas->transform(), kScreens[0]);
        ASSERT_EQ(widget.transform().parent(), &canvas->transform());
        for (size_t i = 0; i < std::size(kScreens); ++i) {
            const std::string at = std::to_string(static_cast<int>(kScreens[i].x)) + " x " +
                                   std::to_string(static_cast<int>(kScreens[i].y));
            ExpectSameRect(widget.ScreenRect(kScreens[i]), before[2 * i], "widget at " + at);
            ExpectSameRect(inside.ScreenRect(kScreens[i]), before[2 * i + 1], "inside at " + at);
        }
        EXPECT_NEAR(inside.ScreenScale().x, scale.x, 1e-5f);
        EXPECT_NEAR(inside.ScreenScale().y, scale.y, 1e-5f);
    }
}

// A frame of fixed size does not grow with the screen as the stretched panel did, so the widget
// can be held to its old rectangle on one screen size only.
TEST_F(RectTransformTest, UnderAParentOfFixedSizeTheRectangleIsKeptOnTheGivenScreen) {
    // On a 1024 x 768 screen this panel spans x 100..924 and y 50..718. The widget fills its right
    // half less the margins, x 520..916 and y 56..712, which is taller than the 400 pixel frame it
    // moves to.
    RectTransform& panel =
        Widget("Panel", *canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, -100}});
    RectTransform& widget =
        Widget("Widget", panel.gameObject(), {{0.5f, 0}, {1, 1}, {0, 0}, {8, 6}, {-16, -12}});
    RectTransform& frame =
        Widget("Frame", *canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 0}, {600, 400}});
    const Vec2 screen(1024, 768);
    const RectTransform::Rect before = widget.ScreenRect(screen);
    widget.SetParentKeepingScreenRect(&frame.transform(), screen);
    EXPECT_EQ(widget.transform().parent(), &frame.transform());
    ExpectSameRect(widget.ScreenRect(screen), before, "on the given screen");
}

}  // namespace
