/*
 * Drags a picture with simulated pointer events and checks where its rectangle ends up. The
 * picture moves by the difference between successive drag positions, and the first drag event
 * after a press only sets the starting point. A move that would take it off the screen is refused,
 * yet the finger position is still recorded, so the next difference starts from there. A picture
 * already partly outside is instead pulled back by the smallest amount that fits.
 */
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/props/MouseDragBehaviour.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec2;
using testing_support::WorldTest;

class MouseDrag : public WorldTest {
protected:
    /// A picture of 100 x 100 pixels in the middle of a screen of `size`, with a hint picture.
    void Make(Vec2 size) {
        // Rect measures against this copy of the size, so a test that resizes the window has to
        // change both the copy and the Screen system.
        screen = size;
        world().System<engine::Screen>().SetSize(size);
        engine::GameObject& object = world().CreateObject("Picture");
        rect = &object.AddComponent<engine::RectTransform>();
        rect->sizeDelta = {100, 100};
        drag = &object.AddComponent<game::MouseDragBehaviour>();
        engine::GameObject& hint = world().CreateObject("Hint");
        drag->TutorialImage = &hint.AddComponent<engine::Image>();
    }
    engine::RectTransform::Rect Rect() const { return rect->ScreenRect(screen); }
    // The lower bounds may equal 0 but the upper ones must stay below the screen size: on a 1280
    // wide screen a right edge at 1279 passes and one at 1280 does not.
    void ExpectOnScreen(const char* when) const {
        const auto r = Rect();
        EXPECT_GE(r.min.x, 0.0f) << when;
        EXPECT_GE(r.min.y, 0.0f) << when;
        EXPECT_LT(r.max.x, screen.x) << when;
        EXPECT_LT(r.max.y, screen.y) << when;
    }
    engine::PointerInput& pointers() { return world().System<engine::PointerInput>(); }

    Vec2 screen{0.0f};
    engine::RectTransform* rect = nullptr;
    game::MouseDragBehaviour* drag = nullptr;
};

TEST_F(MouseDrag, PictureFollowsTheFingerAndNeverLeavesTheScreenAtAnyWindowSize) {
    for (const Vec2 size : {Vec2(1280, 720), Vec2(800, 600), Vec2(480, 800), Vec2(150, 120)}) {
        MakeWorld();
        Make(size);
        const Vec2 centre = size * 0.5f;
        pointers().PointerDown(1, centre);
        pointers().PointerDrag(1, centre + Vec2(10, 5));
        pointers().PointerDrag(1, centre + Vec2(14, 9));
        // Only the step between the two drags counts: (14, 9) minus (10, 5) is (4, 4). At 1280 x
        // 720 the lower corner goes from (590, 310) to (594, 314).
        EXPECT_EQ(Rect().min, centre - Vec2(50) + Vec2(4, 4)) << size.x << "x" << size.y;
        // Sweep the finger well past every edge and back.
        for (const Vec2 to :
             {Vec2(size.x * 3, centre.y), Vec2(-size.x * 2, centre.y), Vec2(centre.x, size.y * 3),
              Vec2(centre.x, -size.y * 2), Vec2(size.x * 2, size.y * 2)}) {
            pointers().PointerDrag(1, to);
            ExpectOnScreen("while dragging");
        }
        // The release is also far outside the screen, so ending a drag must not move the picture
        // to the finger.
        pointers().PointerUp(1, Vec2(size.x * 2, size.y * 2));
        ExpectOnScreen("after the drag");
        EXPECT_FALSE(drag->TutorialImage->gameObject().activeSelf());
    }
}

TEST_F(MouseDrag, AMoveToTheEdgeIsUndoneAndTheNextMoveCountsFromTheNewestFingerPosition) {
    Make({1280, 720});
    pointers().PointerDown(1, {640, 360});
    // A drag without movement begins the gesture and fixes the starting point at (640, 360), so
    // the next event counts as a full move.
    pointers().PointerDrag(1, {640, 360});
    EXPECT_EQ(log->Count("Begin Drag"), 1);
    // The right edge would reach x = 1280, which is off the screen.
    pointers().PointerDrag(1, {640 + 590, 360});
    EXPECT_EQ(Rect().max.x, 690.0f) << "the picture stays where it was";
    // One pixel back: the picture moves one pixel left, not back by the refused move.
    pointers().PointerDrag(1, {640 + 589, 360});
    EXPECT_EQ(Rect().max.x, 689.0f);
    // The same at the top edge, y = 720.
    pointers().PointerDrag(1, {640 + 589, 360 + 310});
    EXPECT_EQ(Rect().max.y, 410.0f);
    pointers().PointerDrag(1, {640 + 589, 360 + 309});
    EXPECT_EQ(Rect().max.y, 409.0f);
    pointers().PointerUp(1, {640 + 589, 360 + 309});
    EXPECT_EQ(log->Count("End Drag"), 1);
}

TEST_F(MouseDrag, APictureThatASmallerWindowLeftPartlyOffIsPulledBackByTheNextDrag) {
    Make({1280, 720});
    // Placed from the bottom-left corner: x from 750 to 850, y from 550 to 650.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    // With anchors and pivot at the corner, this position is the picture's lower left corner,
    // whatever the window size. Shrinking the window therefore leaves the picture in place and
    // partly outside.
    rect->anchoredPosition = {750, 550};
    ExpectOnScreen("before the window shrinks");
    screen = {800, 600};
    world().System<engine::Screen>().SetSize(screen);
    // The press lands at (760, 560), a part of the picture still visible in the 800 x 600 window.
    const Vec2 onPicture = Rect().min + Vec2(10);
    pointers().PointerDown(1, onPicture);
    pointers().PointerDrag(1, onPicture);
    ExpectOnScreen("after the first drag event");
    // The far corner was at (850, 650), so the picture moves by 51 on each axis. The result is 799
    // and 599 because an edge equal to the screen size already counts as outside.
    EXPECT_EQ(Rect().max, Vec2(799, 599)) << "moved no further than it must";
}

}  // namespace
