/*
 * Places virtual cameras and reads where the brain on the main camera object ends up. The brain
 * picks among them during Step(), so a test changes priorities, targets or the blend first, steps,
 * and then compares Shown() with a position computed by hand. The three suite names are aliases of
 * one fixture. Tests that loop over cases destroy their virtual cameras each time, since a
 * leftover one would still compete by priority.
 */
#include "engine/cameras/CameraBrain.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::CameraBlendDefinition;
using engine::CameraBrain;
using engine::Vec3;
using engine::VirtualCamera;
using testing_support::Near;
using testing_support::WorldTest;
using Style = CameraBlendDefinition::Style;

class CameraBrainTest : public WorldTest {
protected:
    CameraBrainTest() {
        engine::GameObject& object = world().CreateObject("Main Camera");
        camera = &object.AddComponent<engine::Camera>();
        brain = &object.AddComponent<CameraBrain>();
        brain->m_UpdateMethod = CameraBrain::UpdateMethod::LateUpdate;
    }

    VirtualCamera& Virtual(const char* name, Vec3 at, int priority, float fov = 60.0f) {
        engine::GameObject& object = world().CreateObject(name);
        object.transform().SetPosition(at);
        auto& vcam = object.AddComponent<VirtualCamera>();
        vcam.Priority = priority;
        vcam.FieldOfView = fov;
        return vcam;
    }
    Vec3 Shown() const { return brain->transform().position(); }

    engine::Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

using CameraBrainShows = CameraBrainTest;
using CameraBrainBlends = CameraBrainTest;
using CameraBrainTiming = CameraBrainTest;

TEST_F(CameraBrainShows, TheHighestPriorityAndTheLatestOnTies) {
    VirtualCamera& a = Virtual("A", {0, 0, 0}, 10);
    VirtualCamera& b = Virtual("B", {10, 0, 0}, 5);
    // Without a cut, the single step after each change would show a blend under way instead of the
    // chosen camera.
    brain->m_DefaultBlend.m_Style = Style::Cut;
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
    EXPECT_TRUE(Near(Shown(), {0, 0, 0})) << "the first camera is cut to";

    b.Priority = 11;
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    EXPECT_TRUE(Near(Shown(), {10, 0, 0}));
    b.Priority = 10;
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b) << "equal priorities: the one enabled last";
    // Switching the object off and on enables its camera anew, which makes A the latest of the two
    // at priority 10.
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
    a.SetEnabled(false);
    b.SetEnabled(false);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_TRUE(Near(Shown(), {0, 0, 0})) << "with no live camera the view holds";
}

// One weight drives both the position, 8 * weight, and the field of view, 40 + 40 * weight. At t =
// 0.25 the ease in and out gives 3t^2 - 2t^3 = 0.15625, so z is 1.25 and the field of view 46.25.
// Ease in matches 2t^2 - t^3 and ease out t + t^2 - t^3. The custom curve reaches 1 at 0.5, so
// halfway there it stands at 0.5.
TEST_F(CameraBrainBlends, OverTheDefaultTimeAlongTheStylesCurve) {
    struct Case {
        const char* what;
        CameraBlendDefinition blend;
        float weightAtQuarter;  // the share of the new camera after a quarter of a second
        bool blending;
    };
    const std::vector<Case> cases = {
        {"cut", {Style::Cut, 1.0f, {}}, 1.0f, false},
        {"zero time", {Style::Linear, 0.0f, {}}, 1.0f, false},
        {"linear", {Style::Linear, 1.0f, {}}, 0.25f, true},
        {"ease in and out", {Style::EaseInOut, 1.0f, {}}, 0.15625f, true},
        {"ease in", {Style::EaseIn, 1.0f, {}}, 0.109375f, true},
        {"ease out", {Style::EaseOut, 1.0f, {}}, 0.296875f, true},
        {"custom", {Style::Custom, 1.0f, {{0, 0}, {0.5f, 1}, {1, 1}}}, 0.5f, true},
        {"half a second", {Style::Linear, 0.5f, {}}, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cuts to the first camera, or the view left by the last case would blend into it. The
        // blend under test is set only once that camera is live.
        brain->m_DefaultBlend.m_Style = Style::Cut;
        VirtualCamera& from = Virtual("From", {0, 0, 0}, 10, 40.0f);
        Step();
        VirtualCamera& to = Virtual("To", {0, 0, 8}, 20, 80.0f);
        brain->m_DefaultBlend = c.blend;
        StepSeconds(0.25f);
        EXPECT_EQ(brain->IsBlending(), c.blending);
        EXPECT_TRUE(Near(Shown(), {0, 0, 8 * c.weightAtQuarter}));
        EXPECT_NEAR(camera->fieldOfView, 40.0f + 40.0f * c.weightAtQuarter, 1e-3f);
        StepSeconds(0.75f);
        EXPECT_FALSE(brain->IsBlending());
        EXPECT_TRUE(Near(Shown(), {0, 0, 8}));
        EXPECT_EQ(brain->ActiveVirtualCamera(), &to);
        world().Destroy(from.gameObject());
        world().Destroy(to.gameObject());
    }
}

TEST_F(CameraBrainBlends, FromALiveCameraThatKeepsMovingAndBackFromOneSwitchedOff) {
    brain->m_DefaultBlend = {Style::Linear, 1.0f, {}};
    engine::GameObject& target = world().CreateObject("Target");
    VirtualCamera& follow = Virtual("Follow", {0, 0, 0}, 10);
    follow.Follow = &target.transform();
    follow.FollowOffset = {0, 0, 0};
    // No camera was live before, so this one is shown at once in spite of the one-second blend.
    Step();
    VirtualCamera& focus = Virtual("Focus", {0, 10, 0}, 11);
    target.transform().SetPosition({4, 0, 0});  // the outgoing camera moves with its target
    StepSeconds(0.5f);
    // Halfway between the outgoing camera at (4, 0, 0) and the new one at (0, 10, 0). Had the
    // outgoing one been frozen, x would be 0.
    EXPECT_TRUE(Near(Shown(), {2, 5, 0}));

    StepSeconds(0.5f);
    focus.gameObject().SetActive(false);  // switched off, as a focus shot ends
    target.transform().SetPosition({0, 0, 0});
    StepSeconds(0.25f);
    EXPECT_TRUE(Near(Shown(), {0, 7.5f, 0})) << "blended from where the focus camera was";

    focus.gameObject().SetActive(true);  // back again mid-blend: from the view of that moment
    // Half of the way from 7.5 back up to 10 gives 8.75.
    StepSeconds(0.5f);
    EXPECT_TRUE(Near(Shown(), {0, 8.75f, 0}));
}

TEST_F(CameraBrainTiming, FollowsInFixedStepsOrLateAsItsMethodAndTargetSay) {
    using Method = CameraBrain::UpdateMethod;
    enum Body { NoBody, Dynamic, Kinematic };
    struct Case {
        Method method;
        Body body;
        bool inFixedSteps;
    };
    const std::vector<Case> cases = {
        {Method::FixedUpdate, NoBody, true},  {Method::LateUpdate, Dynamic, false},
        {Method::SmartUpdate, Dynamic, true}, {Method::SmartUpdate, Kinematic, false},
        {Method::SmartUpdate, NoBody, false},
    };
    brain->m_DefaultBlend.m_Style = CameraBlendDefinition::Style::Cut;
    for (const Case& c : cases) {
        // Tens hold the method and units the body, so LateUpdate (1) with Dynamic (1) reads 11.
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.body);
        // The case before ends paused, and no fixed step would run in this one.
        engine::Time::SetTimeScale(1.0f);
        engine::GameObject& player = world().CreateObject("Player");
        engine::GameObject& model = world().CreateObject("Model");
        // The body sits on the parent while the camera follows the child, so SmartUpdate has to
        // look up the hierarchy to find it.
        model.transform().SetParent(&player.transform());
        if (c.body != NoBody) {
            auto& body = player.AddComponent<engine::Rigidbody>();
            body.isKinematic = c.body == Kinematic;
            body.useGravity = false;  // held in place: only when the brain follows is tested
        }
        VirtualCamera& vcam = Virtual("Follow", {0, 0, 0}, 10);
        vcam.Follow = &model.transform();
        brain->m_UpdateMethod = c.method;
        Step(2, 0.02f);
        EXPECT_EQ(brain->UpdatesInFixedStep(), c.inFixedSteps);
        EXPECT_TRUE(Near(Shown(), vcam.FollowOffset));

        // Paused, no fixed step runs: only a brain updating late follows the target.
        engine::Time::SetTimeScale(0.0f);
        // The followed child moves along with its parent, so a late brain shows the view 5 further
        // along x.
        player.transform().SetPosition({5, 0, 0});
        Step();
        EXPECT_TRUE(
            Near(Shown(), c.inFixedSteps ? vcam.FollowOffset : Vec3(5, 0, 0) + vcam.FollowOffset));
        world().Destroy(player);
        world().Destroy(vcam.gameObject());
    }
}

}  // namespace
