/*
 * Drives the pointer system with simulated fingers and shortcuts, and checks which widget receives
 * them when others lie above, are hidden or are switched off. The fixture builds small canvases,
 * and each button appends its object's name to a shared list when clicked. Tests therefore compare
 * both the object that a hit test finds and the clicks that really happened, since a widget can
 * take a touch without acting on it. Screen positions start at the bottom left, so the centre is
 * (640, 360) and a widget's offset is added to that when its parent is centred there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/TouchLookPad.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using testing_support::WorldTest;

// Widgets on a 1280 x 720 screen, under one canvas unless said otherwise. Its helpers are
// public so that tables of cases can reach them through the fixture.
class Touches : public WorldTest {
public:
    using WorldTest::world;

    // Must follow any change of world, because it replaces the canvas pointer and empties the
    // click list that the previous case left behind.
    void MakeCanvas() {
        clicked.clear();
        canvas = &world().CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    /// A widget of `size` pixels whose centre is `offset` pixels from the parent's centre.
    GameObject& Widget(const std::string& name, GameObject* parent, Vec2 offset = Vec2(0.0f),
                       Vec2 size = Vec2(200, 100)) {
        GameObject& object = world().CreateObject(name);
        // A null parent leaves the widget at the top level, under no canvas.
        if (parent != nullptr) {
            object.transform().SetParent(&parent->transform(), false);
        }
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchoredPosition = offset;
        rect.sizeDelta = size;
        return object;
    }
    /// A button that notes its object's name in `clicked`.
    engine::Button& AddButton(GameObject& object, const std::string& shortcut = {}) {
        auto& button = object.AddComponent<engine::Button>();
        button.shortcut = shortcut;
        // The name is copied into the listener, which also holds the fixture's pointer, so the
        // fixture has to outlive the button.
        button.onClick.AddListener([this, name = object.name()] { clicked.push_back(name); });
        return button;
    }
    /// A panel that covers the whole screen.
    GameObject& Panel(const std::string& name, GameObject* parent) {
        GameObject& object = Widget(name, parent, Vec2(0.0f), Vec2(1280, 720));
        object.AddComponent<engine::Image>();
        return object;
    }
    // Names the object of the component that takes the touch, which may be an ancestor of the
    // graphic under the finger. An empty string means that nothing was hit.
    std::string HitName(Vec2 at) {
        const engine::Component* hit = pointers().HitTest(at);
        return hit != nullptr ? hit->gameObject().name() : "";
    }
    // Both events use the same finger id and the same point, so the release belongs to the press.
    void Tap(Vec2 at) {
        pointers().PointerDown(1, at);
        pointers().PointerUp(1, at);
    }
    engine::PointerInput& pointers() { return world().System<engine::PointerInput>(); }

    GameObject* canvas = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(Touches, TheTopmostGraphicOrTargetTakesATapAndNothingUnderItSeesIt) {
    struct Case {
        const char* what;
        /// Builds what lies over the button "Below" (at the screen's centre) in `canvas`.
        std::function<void(Touches&, GameObject& canvas, GameObject& below)> over;
        const char* hit;  // the object the tap reaches; "" for none
        std::vector<std::string> clicked;
    };
    using T = Touches;
    const std::vector<Case> cases = {
        {"an image over a button swallows the tap",
         [](T& t, GameObject& c, GameObject&) {
             // Created after "Below" under the same canvas, so it lies on top. The default size
             // and offset make it cover the button exactly.
             t.Widget("Cover", &c).AddComponent<engine::Image>();
         },
         "Cover",
         {}},
        {"an image with raycastTarget off lets it through",
         [](T& t, GameObject& c, GameObject&) {
             t.Widget("Cover", &c).AddComponent<engine::Image>().raycastTarget = false;
         },
         "Below",
         {"Below"}},
        {"a disabled image lets it through",
         [](T& t, GameObject& c, GameObject&) {
             t.Widget("Cover", &c).AddComponent<engine::Image>().SetEnabled(false);
         },
         "Below",
         {"Below"}},
        {"the button's own picture presses the button",
         [](T& t, GameObject&, GameObject& below) {
             // The icon is a child of the button, so the hit resolves to "Below" and not to
             // "Icon".
             t.Widget("Icon", &below, Vec2(0.0f), Vec2(60, 60)).AddComponent<engine::Image>();
         },
         "Below",
         {"Below"}},
        {"a transparent group that does not block takes nothing",
         [](T& t, GameObject& c, GameObject&) {
             auto& group = t.Panel("Cover", &c).AddComponent<engine::CanvasGroup>();
             group.alpha = 0.0f;
             group.blocksRaycasts = false;
         },
         "Below",
         {"Below"}},
        {"a transparent group that blocks still swallows the tap",
         [](T& t, GameObject& c, GameObject&) {
             // Only alpha changes here: being invisible does not stop a group from blocking.
             t.Panel("Cover", &c).AddComponent<engine::CanvasGroup>().alpha = 0.0f;
         },
         "Cover",
         {}},
        {"blocksRaycasts off holds for the group's whole subtree",
         [](T& t, GameObject& c, GameObject&) {
             GameObject& panel = t.Widget("Panel", &c);
             // The flag sits two levels above the button. The card's image, the button and the
             // label would each take a tap at the centre on their own, so all three have to
             // inherit it.
             panel.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
             GameObject& card = t.Panel("Card", &panel);
             t.AddButton(t.Widget("Inner", &card));
             t.Widget("Label", &card).AddComponent<engine::Text>().raycastTarget = true;
         },
         "Below",
         {"Below"}},
        {"a non-interactable group swallows the tap and presses nothing in it",
         [](T& t, GameObject& c, GameObject&) {
             GameObject& panel = t.Panel("Panel", &c);
             // The hit test still returns "Inner", but no click follows: interactable decides
             // whether a button acts, not whether it is found.
             panel.AddComponent<engine::CanvasGroup>().interactable = false;
             t.AddButton(t.Widget("Inner", &panel));
         },
         "Inner",
         {}},
        {"a hidden group takes nothing",
         [](T& t, GameObject& c, GameObject&) {
             GameObject& panel = t.Panel("Panel", &c);
             panel.AddComponent<engine::CanvasGroup>();
             t.AddButton(t.Widget("Inner", &panel));
             panel.SetActive(false);
         },
         "Below",
         {"Below"}},
        {"a panel closed to nothing takes no tap, even at its one point",
         [](T& t, GameObject& c, GameObject&) {
             // At zero scale the panel shrinks to its centre, (640, 360), which is exactly where
             // the tap lands. A plain bounds test that includes its edges would still count this
             // as a hit.
             t.Panel("Cover", &c).transform().SetLocalScale({0, 0, 1});
         },
         "Below",
         {"Below"}},
        {"text lets touches through unless asked",
         [](T& t, GameObject& c, GameObject&) {
             // Unlike an image, a text takes no touches by default, so labels do not block what
             // they lie on.
             t.Widget("Label", &c).AddComponent<engine::Text>().text = "Hello";
         },
         "Below",
         {"Below"}},
        {"text with raycastTarget on swallows the tap",
         [](T& t, GameObject& c, GameObject&) {
             auto& label = t.Widget("Label", &c).AddComponent<engine::Text>();
             label.text = "Hello";
             label.raycastTarget = true;
         },
         "Label",
         {}},
        {"an image under no canvas is not drawn and blocks nothing",
         [](T& t, GameObject&, GameObject&) {
             t.Widget("Loose", nullptr).AddComponent<engine::Image>();
         },
         "Below",
         {"Below"}},
        {"a canvas of a lower sortingOrder lies under, wherever it is in the hierarchy",
         [](T& t, GameObject&, GameObject&) {
             GameObject& back = t.world().CreateObject("Back Canvas");
             // This canvas comes later in the hierarchy, so without the lower order its
             // full-screen panel would be on top.
             back.AddComponent<engine::Canvas>().sortingOrder = -1;
             t.Panel("Backdrop", &back);
         },
         "Below",
         {"Below"}},
        {"a canvas of a higher sortingOrder lies over, wherever it is in the hierarchy",
         [](T& t, GameObject&, GameObject&) {
             GameObject& front = t.world().CreateObject("Front Canvas");
             front.AddComponent<engine::Canvas>().sortingOrder = 5;
             // Moved to the front of the sibling list, where hierarchy order alone would put it
             // underneath. Only sortingOrder can lift it above the main canvas.
             front.transform().SetAsFirstSibling();
             t.Panel("Overlay", &front);
         },
         "Overlay",
         {}},
    };
    const Vec2 centre(640, 360);
    for (const Case& c : cases) {
        // Every case starts from a new world, so covers from earlier rows cannot affect it. The
        // canvas and "Below" come first, because the case adds its widgets over them.
        MakeWorld();
        MakeCanvas();
        GameObject& below = Widget("Below", canvas);
        AddButton(below);
        c.over(*this, *canvas, below);
        // The hit is checked before the tap, so a failure shows whether the wrong object was found
        // or the right one failed to click.
        EXPECT_EQ(HitName(centre), c.hit) << c.what;
        Tap(centre);
        EXPECT_EQ(clicked, c.clicked) << c.what;
    }
}

TEST_F(Touches, APanelKeepsFingersFromTheTouchControlsUnderIt) {
    MakeCanvas();
    // Its centre is at (640 - 400, 360 - 200) = (240, 160), the first touch point below. The look
    // pad fills the right half of the screen and contains the second, (1000, 400).
    auto& stick =
        Widget("Stick", canvas, {-400, -200}, {200, 200}).AddComponent<engine::TouchJoystick>();
    auto& look = Widget("Look", canvas, {320, 0}, {640, 720}).AddComponent<engine::TouchLookPad>();
    GameObject& panel = Panel("Panel", canvas);
    for (const Vec2 at : {Vec2(240, 160), Vec2(1000, 400)}) {
        pointers().PointerDown(1, at);
        pointers().PointerDrag(1, at + Vec2(60, 40));
        // The panel swallows the finger without becoming its holder, so dragging moves nothing.
        EXPECT_EQ(pointers().Holder(1), nullptr) << at.x;
        pointers().PointerUp(1, at + Vec2(60, 40));
    }
    Step();
    EXPECT_EQ(engine::Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_FALSE(stick.IsHeld());
    EXPECT_FALSE(look.IsHeld());

    panel.SetActive(false);
    pointers().PointerDown(1, {1000, 400});
    EXPECT_EQ(pointers().Holder(1), &look) << "without the panel the finger reaches the pad";
}

TEST_F(Touches, APressLetGoOverACoverThatCameMeanwhileIsNoClick) {
    MakeCanvas();
    AddButton(Widget("Button", canvas));
    GameObject& cover = Panel("Cover", canvas);
    cover.SetActive(false);
    const Vec2 centre(640, 360);
    pointers().PointerDown(1, centre);
    // The cover appears between press and release. A click needs the release to reach the pressed
    // button too, and here the panel takes it.
    cover.SetActive(true);
    pointers().PointerUp(1, centre);
    EXPECT_TRUE(clicked.empty());
    cover.SetActive(false);
    Tap(centre);
    // Exactly one entry: the interrupted press is not made up for later.
    EXPECT_EQ(clicked, std::vector<std::string>{"Button"});
}

TEST_F(Touches, SubmitGoesToTheFrontPanelsButtonAndNeverToAClosedOrCoveredOne) {
    MakeCanvas();
    // A HUD: the action button, a story panel over it, and a dialogue box after both in the
    // hierarchy, closed the way its tween closes it (scaled to nothing).
    AddButton(Widget("Action", canvas, {500, -250}, {150, 150}), "Submit");
    GameObject& story = Panel("Story", canvas);
    AddButton(Widget("Next Page", &story, {245, -258}, {210, 62}), "Submit");
    GameObject& box = Widget("Dialogue Box", canvas, {0, -200}, {960, 230});
    box.AddComponent<engine::Image>();
    AddButton(Widget("Continue", &box, {400, 0}, {100, 84}), "Submit");
    // The box stays active with its button inside, so its zero scale alone has to keep "Continue"
    // from taking the shortcut.
    box.transform().SetLocalScale({0, 0, 1});
    GameObject& cover = Panel("Fade Cover", canvas);
    cover.SetActive(false);

    struct Stage {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> clicked;
    };
    // The click list is not cleared between stages, so each expected list repeats the earlier
    // clicks and adds at most one. Changes also add up: the story stays closed once its stage has
    // run.
    const std::vector<Stage> stages = {
        {"the open story panel's button turns the page", [] {}, {"Next Page"}},
        {"with the story closed, the action button takes it",
         [&] { story.SetActive(false); },
         {"Next Page", "Action"}},
        {"the open dialogue box's button takes it",
         [&] {
             // "Action" is centred at (1140, 110), beyond the box's right edge at 640 + 480 =
             // 1120. It is therefore not hidden at its centre, and "Continue" wins by being
             // further in front.
             box.transform().SetLocalScale({1, 1, 1});
         },
         {"Next Page", "Action", "Continue"}},
        {"under a cover nothing takes it",
         [&] { cover.SetActive(true); },
         {"Next Page", "Action", "Continue"}},
    };
    for (const Stage& stage : stages) {
        stage.change();
        pointers().PressShortcut("Submit");
        EXPECT_EQ(clicked, stage.clicked) << stage.what;
    }
    // The cover is still up, so no button takes the shortcut and the call reports that by
    // returning false.
    EXPECT_FALSE(pointers().PressShortcut("Submit"));
}

}  // namespace
