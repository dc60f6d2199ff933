/*
 * Checks how buttons, drag targets, images, dropdowns and rich text behave, and which widget a tap
 * or a shortcut key reaches. Pointer events take effect at once here, so the tests look at the
 * result straight after a tap without running a frame. Widgets start out with the same rectangle
 * in the middle of the screen and overlap unless a test moves them, which is how the tests set up
 * one widget covering another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DragTarget.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec2;
using testing_support::WorldTest;

// Records the drag it receives, with positions.
class DragRecorder final : public engine::DragTarget {
public:
    void OnBeginDrag(const engine::PointerEvent& e) override { Note("begin", e.position); }
    void OnDragMove(const engine::PointerEvent& e) override { Note("drag", e.position); }
    void OnEndDrag(const engine::PointerEvent& e) override { Note("end", e.position); }
    std::vector<std::string> journal;

private:
    // Writes whole pixels, cutting off fractions, so that a journal can be compared as plain text
    // such as "begin 650,370".
    void Note(const char* what, Vec2 p) {
        journal.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                          std::to_string(static_cast<int>(p.y)));
    }
};

class Widgets : public WorldTest {
protected:
    /// A widget of 200 x 100 pixels centred at (640, 360), in a canvas.
    engine::GameObject& Widget(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject& object = world().CreateObject(name);
        // Without a parent the widget is laid out against the screen and still takes taps, so
        // simple tests need no canvas.
        if (parent != nullptr) {
            object.transform().SetParent(&parent->transform(), false);
        }
        auto& rect = object.AddComponent<engine::RectTransform>();
        // Anchors and pivot keep their defaults, which centre the widget: it spans x 540..740 and
        // y 310..410, with y growing upwards.
        rect.sizeDelta = {200, 100};
        return object;
    }
    // Presses and lifts finger 1 at one point. With both events at the same place it counts as a
    // click on whatever is topmost there.
    void Tap(Vec2 at) {
        auto& pointers = world().System<engine::PointerInput>();
        pointers.PointerDown(1, at);
        pointers.PointerUp(1, at);
    }
};

// Both buttons share one rectangle, and the later one is on top. Once its group blocks no touches
// the same tap falls through to the button below, and the upper one gets nothing.
TEST_F(Widgets, ClickPassesThroughAGroupThatBlocksNoTouches) {
    engine::GameObject& canvas = world().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    int below = 0;
    int above = 0;
    Widget("Below", &canvas).AddComponent<engine::Button>().onClick.AddListener([&] { ++below; });
    engine::GameObject& overlay = Widget("Overlay", &canvas);
    auto& group = overlay.AddComponent<engine::CanvasGroup>();
    overlay.AddComponent<engine::Button>().onClick.AddListener([&] { ++above; });

    Tap({640, 360});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0) << "the topmost button takes the tap";
    group.blocksRaycasts = false;
    Tap({640, 360});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
}

// A disabled button refuses taps and direct calls to Click() alike. Enabled again, it shows
// Pressed while the finger is down, and letting go at (100, 100), off the button, returns it to
// Normal without a click.
TEST_F(Widgets, DisabledButtonIgnoresClicksAndLooksDisabled) {
    int clicks = 0;
    auto& button = Widget("Button").AddComponent<engine::Button>();
    button.onClick.AddListener([&] { ++clicks; });
    button.interactable = false;
    Tap({640, 360});
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.CurrentState(), engine::Button::State::Disabled);
    button.interactable = true;
    world().System<engine::PointerInput>().PointerDown(1, {640, 360});
    EXPECT_EQ(button.CurrentState(), engine::Button::State::Pressed);
    world().System<engine::PointerInput>().PointerUp(1, {100, 100});
    EXPECT_EQ(clicks, 0) << "let go outside the button, a press is no click";
    EXPECT_EQ(button.CurrentState(), engine::Button::State::Normal);
}

// A shortcut goes the way of a tap: the button must be the topmost one at its place and must be
// interactable. The result of PressShortcut tells whether a button was clicked.
TEST_F(Widgets, ShortcutKeyClicksOnlyTheTopmostReachableButtonWithThatShortcut) {
    engine::GameObject& canvas = world().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    std::vector<std::string> clicked;
    auto button = [&](const std::string& name, const std::string& shortcut,
                      engine::GameObject* parent) -> engine::Button& {
        auto& b = Widget(name, parent).AddComponent<engine::Button>();
        b.shortcut = shortcut;
        // The name is captured by value because the listener outlives this call, while `clicked`
        // lives as long as the test and is taken by reference.
        b.onClick.AddListener([&clicked, name] { clicked.push_back(name); });
        return b;
    };
    button("Pause", "Cancel", &canvas);
    // The panel comes after Pause in the canvas and has the same rectangle, so Resume inside it
    // covers Pause.
    engine::GameObject& panel = Widget("Panel", &canvas);
    auto& resume = button("Resume", "Cancel", &panel);
    // Beside the others: a button over another covers it for keys as for taps.
    button("Next", "Submit", &canvas).GetComponent<engine::RectTransform>()->anchoredPosition = {
        0, -200};
    auto& pointers = world().System<engine::PointerInput>();

    EXPECT_TRUE(pointers.PressShortcut("Cancel"));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Resume"})) << "the panel's button is on top";
    panel.SetActive(false);
    EXPECT_TRUE(pointers.PressShortcut("Cancel"));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Resume", "Pause"}))
        << "a hidden button lets the one under it take the key";
    panel.SetActive(true);
    // Resume refuses the key but still lies over Pause, so the press is lost and does not move on
    // to Pause.
    resume.interactable = false;
    EXPECT_FALSE(pointers.PressShortcut("Cancel"))
        << "a disabled button still covers the one under it, as it does for a tap";
    EXPECT_FALSE(pointers.PressShortcut("Menu"));
    EXPECT_FALSE(pointers.PressShortcut(""));
    EXPECT_EQ(clicked.size(), 2u);
}

// The drag begins with the first movement, not with the press: (640, 360) never shows in the
// journal, while (650, 370) appears twice, as the start and as the first move. The later points
// lie outside the widget and are still delivered, because the drag stays with the target it began
// on.
TEST_F(Widgets, DragDeliversStartMovesAndEndWithPositions) {
    auto& drag = Widget("Picture").AddComponent<DragRecorder>();
    auto& pointers = world().System<engine::PointerInput>();
    pointers.PointerDown(3, {640, 360});
    pointers.PointerDrag(3, {650, 370});
    pointers.PointerDrag(3, {900, 500});
    pointers.PointerUp(3, {910, 505});
    const std::vector<std::string> expected = {"begin 650,370", "drag 650,370", "drag 900,500",
                                               "end 910,505"};
    EXPECT_EQ(drag.journal, expected);
}

// The override picture goes before the sprite while it is set. The fill amount is limited to 0..1,
// so -1 is kept as 0 and 3 as 1.
TEST_F(Widgets, ImageFillAndOverridePicture) {
    auto& image = Widget("Icon").AddComponent<engine::Image>();
    image.sprite = "Hand";
    EXPECT_EQ(image.activeSprite(), "Hand");
    image.overrideSprite = "Car";
    EXPECT_EQ(image.activeSprite(), "Car");
    for (auto [set, got] :
         {std::pair{0.25f, 0.25f}, std::pair{-1.0f, 0.0f}, std::pair{3.0f, 1.0f}}) {
        image.SetFillAmount(set);
        EXPECT_EQ(image.fillAmount(), got) << set;
    }
}

// Choosing 2 a second time raises nothing, and neither does 9, which is past the last index of 2.
// Only the changes to 2 and then to 0 reach the listener.
TEST_F(Widgets, DropdownRaisesItsEventOnlyWhenTheChoiceChanges) {
    auto& list = Widget("List").AddComponent<engine::Dropdown>();
    list.options = {"Banner", "Interstitial", "Rewarded"};
    std::vector<int> seen;
    list.AddValueListener([&](int v) { seen.push_back(v); });
    list.SetValue(2);
    list.SetValue(2);
    list.SetValue(9);
    list.SetValue(0);
    EXPECT_EQ(seen, (std::vector<int>{2, 0}));
    EXPECT_EQ(list.captionText(), "Banner");
}

TEST_F(Widgets, DropdownOpensOnATapAndATapOnARowChoosesItOverWhatLiesBelow) {
    engine::GameObject& canvas = world().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& list = Widget("List", &canvas).AddComponent<engine::Dropdown>();
    list.options = {"Banner", "Interstitial", "Rewarded"};
    // A button after the list in the hierarchy, where the list's second row opens.
    engine::GameObject& under = Widget("Under", &canvas);
    // Centred 200 pixels lower, at y = 160, the button spans y 110..210. With rows as high as the
    // list itself, the second row covers the same stretch, so a tap there tells which of the two
    // is on top.
    under.GetComponent<engine::RectTransform>()->anchoredPosition = {0, -200};
    int pressed = 0;
    under.AddComponent<engine::Button>().onClick.AddListener([&] { ++pressed; });
    std::vector<int> chosen;
    list.AddValueListener([&](int v) { chosen.push_back(v); });

    // The list is 100 pixels high and centred at (640, 360): rows go down from y = 310.
    Tap({640, 160});
    EXPECT_EQ(pressed, 1) << "closed, the list leaves the button below it alone";
    Tap({640, 360});
    ASSERT_TRUE(list.IsExpanded());
    Tap({640, 160});  // the second row, over the button
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(list.IsExpanded());
    EXPECT_EQ(list.captionText(), "Interstitial");

    // The first tap opens the list and the second closes it, and no choice is reported.
    Tap({640, 360});
    Tap({640, 360});
    EXPECT_FALSE(list.IsExpanded()) << "a tap on the list closes it again";
    EXPECT_EQ(chosen.size(), 1u);
    Tap({640, 360});
    Tap({1200, 700});
    EXPECT_FALSE(list.IsExpanded()) << "a tap beside the open list closes it";
    // Row 1 is already chosen, so this tap shows only that an open list keeps the tap from the
    // button, even when the choice stays the same.
    Tap({640, 360});
    Tap({640, 160});  // the button is under the row, but the row takes it
    EXPECT_EQ(pressed, 1);
    Tap({640, 360});
    list.gameObject().SetActive(false);
    list.gameObject().SetActive(true);
    EXPECT_FALSE(list.IsExpanded()) << "hidden, the list closes";
}

// The text splits wherever the style changes: "Go ", "now", ", ", "red ", "x" and "!" make six
// runs. The "x" is italic and keeps the red around it, and "!" is back to the base colour. When
// stripping, only tags that are understood go, so <u> and a colour that cannot be read stay as
// text.
TEST(RichText, SplitsStyledRunsAndLeavesBrokenTagsAsText) {
    const engine::Color white{1.0f};
    const auto runs =
        engine::ParseRichText("Go <b>now</b>, <color=#ff0000>red <i>x</i></color>!", white);
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[1].text, "now");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[3].color, engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(runs[4].italic);
    EXPECT_EQ(runs[4].color, engine::Color(1, 0, 0, 1)) << "styles nest";
    EXPECT_EQ(runs[5].color, white);
    EXPECT_EQ(engine::StripRichText("<size=30>Big</size> <u>plain</u> <color=#zz>"),
              "Big <u>plain</u> <color=#zz>");
}

}  // namespace

namespace {

// Scaling works from the pivot at (640, 360). The box's right edge at 840 is 200 away and comes to
// 740. The child's edges at 740 and 840 are 100 and 200 away and come to 690 and 740, so its
// position shrinks along with its size.
TEST_F(Widgets, ScaleShrinksAWidgetAndItsChildrenAroundItsPivot) {
    engine::GameObject& box = Widget("Box");
    engine::GameObject& child = Widget("Child", &box);
    auto& childRect = *child.GetComponent<engine::RectTransform>();
    childRect.sizeDelta = {100, 50};
    childRect.anchoredPosition = {50, 0};
    auto& boxRect = *box.GetComponent<engine::RectTransform>();
    boxRect.pivot = {0.0f, 0.5f};
    box.transform().SetLocalScale(engine::Vec3(0.5f));

    const Vec2 screen(1280, 720);
    // Laid out: the box spans x 640..840, y 310..410, pivot at its left edge.
    const auto boxOnScreen = boxRect.ScreenRect(screen);
    EXPECT_FLOAT_EQ(boxOnScreen.min.x, 640.0f);
    EXPECT_FLOAT_EQ(boxOnScreen.max.x, 740.0f);
    EXPECT_FLOAT_EQ(boxOnScreen.min.y, 335.0f);
    EXPECT_FLOAT_EQ(boxOnScreen.max.y, 385.0f);
    // The child (laid out at x 740..840) moves and shrinks with its parent.
    const auto childOnScreen = childRect.ScreenRect(screen);
    EXPECT_FLOAT_EQ(childOnScreen.min.x, 690.0f);
    EXPECT_FLOAT_EQ(childOnScreen.max.x, 740.0f);
    EXPECT_FLOAT_EQ(childRect.ScreenScale().y, 0.5f);

    // At scale zero the box and its child shrink to nothing, so a point that lay inside the child
    // at half size is no longer hit.
    box.transform().SetLocalScale(engine::Vec3(0.0f));
    EXPECT_FALSE(childRect.ScreenRect(screen).Contains({715, 360})) << "a closed box takes no taps";
}

}  // namespace
