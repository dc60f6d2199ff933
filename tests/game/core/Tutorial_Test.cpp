/*
 * Checks that a pointer widget on the HUD follows world objects at their projected screen
 * positions. The fixture sets up a camera, two targets and a hand under a canvas, and computes the
 * expected points with the same camera. Each position check compares both the transform and the
 * drawn rectangle, so a mismatch between world placement and canvas layout is caught too. Motion
 * is driven by simulated seconds, which ties every expected position to elapsed time.
 */
#include <gtest/gtest.h>

#include "engine/cameras/Camera.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Tutorial_.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// A camera at the origin looking along +Z, two targets in front of it and a pointer widget.
class TutorialPointer : public testing_support::WorldTest {
protected:
    void SetUp() override {
        camera = &world().CreateObject("Camera").AddComponent<engine::Camera>();
        first = &world().CreateObject("First").transform();
        first->SetPosition({-2.0f, 0.0f, 10.0f});
        second = &world().CreateObject("Second").transform();
        second->SetPosition({3.0f, 1.0f, 10.0f});
        auto& canvas = world().CreateObject("HUD");
        canvas.AddComponent<engine::Canvas>();
        auto& hand = world().CreateObject("Hand");
        hand.transform().SetParent(&canvas.transform(), false);
        rect = &hand.AddComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
        // The pivot is the middle of the top edge, which is why Tip takes the mean x and the
        // largest y of the rectangle.
        rect->pivot = {0.5f, 1.0f};
        pointer = &hand.AddComponent<game::Tutorial_>();
        pointer->target_1 = first;
        pointer->target_2 = second;
        pointer->offset_t2 = {0.0f, 1.0f, 0.0f};
        pointer->cam = camera;
        pointer->multipleTarget = true;
        // At 0.5 per second one crossing takes 2 seconds, and the way there and back takes 4.
        pointer->Lerp_Speed = 0.5f;
    }
    Vec3 A() const { return camera->WorldToScreenPoint(first->position()); }
    // The added height repeats offset_t2 from SetUp; change the two together.
    Vec3 B() const { return camera->WorldToScreenPoint(second->position() + Vec3(0, 1, 0)); }
    /// Where the hand's fingertip (its pivot) is drawn.
    Vec2 Tip() {
        const auto r = rect->ScreenRect(world().System<engine::Screen>().Size());
        return {(r.min.x + r.max.x) * 0.5f, r.max.y};
    }
    // Screen x and y may differ by half a pixel, while z, the depth from the camera, is held much
    // tighter.
    void ExpectAt(Vec3 expected, const char* when) {
        const Vec3 at = pointer->transform().position();
        EXPECT_NEAR(at.x, expected.x, 0.5f) << when;
        EXPECT_NEAR(at.y, expected.y, 0.5f) << when;
        EXPECT_NEAR(at.z, expected.z, 1e-3f) << when;
        EXPECT_NEAR(Tip().x, expected.x, 0.5f) << when;
        EXPECT_NEAR(Tip().y, expected.y, 0.5f) << when;
    }

    engine::Camera* camera = nullptr;
    engine::Transform* first = nullptr;
    engine::Transform* second = nullptr;
    engine::RectTransform* rect = nullptr;
    game::Tutorial_* pointer = nullptr;
};

TEST_F(TutorialPointer, GlidesPingPongBetweenTheScreenPointsOfTwoTargets) {
    // If the two points nearly coincided, every share of the way would give the same place and the
    // glide checks would prove nothing.
    ASSERT_GT(B().x - A().x, 100.0f) << "the targets are well apart on screen";
    struct Mark {
        float seconds;  // since the start
        float f;        // share of the way from the first to the second
    };
    float elapsed = 0.0f;
    for (const Mark m : {Mark{1.0f, 0.5f}, Mark{2.0f, 1.0f}, Mark{3.0f, 0.5f}, Mark{4.0f, 0.0f},
                         Mark{5.0f, 0.5f}}) {
        // Marks are counted from the start, so only the time since the previous mark is stepped.
        StepSeconds(m.seconds - elapsed, 0.05f);
        elapsed = m.seconds;
        ExpectAt(A() + (B() - A()) * m.f, "glide");
    }
}

TEST_F(TutorialPointer, MoveStatusFreezesItAndEnablingMovesItAgainFromWhereTheGlideStood) {
    StepSeconds(1.0f, 0.05f);
    pointer->MoveStatus(false);
    const Vec3 frozen = pointer->transform().position();
    StepSeconds(1.0f, 0.05f);
    ExpectAt(frozen, "frozen");
    // Turning the component off and on again is what sets canMove back to true after
    // MoveStatus(false).
    pointer->SetEnabled(false);
    pointer->SetEnabled(true);
    EXPECT_TRUE(pointer->canMove);
    StepSeconds(0.5f, 0.05f);
    // The timer stood still while frozen: 1.5 s of glide, three quarters of the way.
    ExpectAt(A() + (B() - A()) * 0.75f, "moving again");
}

TEST_F(TutorialPointer, SingleTargetSitsOverItAsTheMainCameraSeesIt) {
    pointer->multipleTarget = false;
    pointer->offset_t1 = {0.0f, 0.5f, 0.0f};
    Step();
    // With no target given, the position after one frame serves as the reference for the next.
    const Vec3 before = pointer->transform().position();
    Step();
    ExpectAt(before, "no single target: it stays");

    pointer->SingleTarget(second);
    Step();
    ExpectAt(camera->WorldToScreenPoint(second->position() + Vec3(0, 0.5f, 0)), "over it");

    second->SetPosition({1.0f, 0.0f, -5.0f});  // behind the camera
    Step();
    // The camera sits at z 0 and looks along +Z, so a target at z -5 has a negative depth. The
    // pointer is still expected at the projected point, not hidden or left where it was.
    const Vec3 behind = camera->WorldToScreenPoint(second->position() + Vec3(0, 0.5f, 0));
    ASSERT_LT(behind.z, 0.0f);
    ExpectAt(behind, "placed by x and y all the same");
}

}  // namespace
