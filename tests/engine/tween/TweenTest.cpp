/*
 * Checks easing curves, code-driven tweens and tweens set up as data on a component. A tween is
 * created for a target, optionally given an ease, delay, id or loop count, and then moves as the
 * world is stepped, writing its value through a setter. A finished tween is removed unless
 * auto-kill is off, so the tests that restart or look up a finished tween turn it off first.
 * Expected values are mostly linear fractions of the duration at the stepped time.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Ease;
using engine::LoopType;

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enumerators by number up to InOutBounce; an ease added after that one would not be
    // covered.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(engine::Evaluate(ease, 0.0f), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(engine::Evaluate(ease, 1.0f), 1.0f, 1e-5f) << e;
    }
}

TEST(Easing, CurvesHaveTheirShapeHalfway) {
    struct Case {
        Ease ease;
        float half;
    };
    // Each out curve mirrors its in curve: InQuad gives 0.5 squared = 0.25 and OutQuad 1 - 0.25 =
    // 0.75. InSine is 1 - cos(45 degrees) = 0.29289.
    const std::vector<Case> cases = {
        {Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},     {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f}, {Ease::InCubic, 0.125f},   {Ease::OutCubic, 0.875f},
        {Ease::InOutSine, 0.5f}, {Ease::InSine, 0.29289f},  {Ease::OutBounce, 0.765625f},
        {Ease::InOutBack, 0.5f}, {Ease::InOutBounce, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f), c.half, 1e-4f) << static_cast<int>(c.ease);
    }
    // Back curves leave the range 0 to 1 on the way, so code that takes an eased value cannot
    // count on that range.
    EXPECT_LT(engine::Evaluate(Ease::InBack, 0.3f), 0.0f) << "back curves overshoot";
    EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.7f), 1.0f);
}

class TweenTest : public testing_support::WorldTest {
protected:
    engine::TweenSystem& tweens() { return world().System<engine::TweenSystem>(); }
    // Starts transparent, so a fade to 1 covers the full range and alpha equals the eased
    // progress.
    engine::CanvasGroup& Group(const char* name = "Panel") {
        auto& group = world().CreateObject(name).AddComponent<engine::CanvasGroup>();
        group.alpha = 0.0f;
        return group;
    }
};

TEST_F(TweenTest, FadeReachesItsEndAfterItsDelayAndDurationAndCallsBackOnce) {
    auto& group = Group();
    int completions = 0;
    // The delay comes before the duration: 0.5 s of waiting, then 1 s of fading. After 1.0 s in
    // total the fade is halfway, and it ends at 1.5 s.
    engine::TweenFade(group, 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] {
        ++completions;
    });
    StepSeconds(0.5f, 0.1f);
    EXPECT_NEAR(group.alpha, 0.0f, 1e-4f) << "still waiting";
    StepSeconds(0.5f, 0.1f);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-3f);
    // Steps to 1.6 s, a little past the end, so rounding in the summed 0.1 s steps cannot leave
    // the tween unfinished.
    StepSeconds(0.6f, 0.1f);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens().Count(), 0) << "auto-killed once complete";
}

TEST_F(TweenTest, RestartByIdRewindsOnlyThatIdOnThatObject) {
    auto& box = Group("Box");
    auto& other = Group("Other");
    // The setter stays with the tween for later frames and restarts, so it captures this pointer
    // by value.
    engine::CanvasGroup* boxGroup = &box;
    // FromTo fixes the start at 0, which is what a restart goes back to. Without
    // SetAutoKill(false) the tween would be gone after its 1 s and the restart below would find
    // nothing.
    tweens()
        .FromTo<float>(
            box, [boxGroup](const float& v) { boxGroup->alpha = v; }, 0.0f, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetId("IsOpen")
        .SetAutoKill(false);
    engine::TweenScale(box.transform(), engine::Vec3(2.0f), 1.0f)
        .SetEase(Ease::Linear)
        .SetId("IsClose")
        .SetAutoKill(false);
    // Same id on another object: it must not be counted or rewound when the box is restarted.
    engine::TweenFade(other, 1.0f, 1.0f).SetEase(Ease::Linear).SetId("IsOpen");
    StepSeconds(1.2f, 0.1f);
    ASSERT_FLOAT_EQ(box.alpha, 1.0f);

    // Kept tweens are found through the game object as well as through the component.
    EXPECT_EQ(tweens().Restart(box.gameObject(), "IsOpen"), 1);
    EXPECT_FLOAT_EQ(box.alpha, 0.0f) << "back to its fixed start value at once";
    EXPECT_FLOAT_EQ(box.transform().localScale().x, 2.0f) << "the other id is untouched";
    StepSeconds(0.5f, 0.1f);
    EXPECT_NEAR(box.alpha, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(other.alpha, 1.0f);
    EXPECT_EQ(tweens().Restart(box, "Missing"), 0);

    // The scale tween was created on the transform, so it can be killed through it. The return
    // value is the number of tweens affected.
    EXPECT_EQ(tweens().Kill(box.transform(), "IsClose"), 1);
    EXPECT_EQ(tweens().Restart(box.gameObject(), "IsClose"), 0) << "a killed tween is gone";
    EXPECT_EQ(tweens().Restart(box.gameObject(), "IsOpen"), 1);
}

TEST_F(TweenTest, KillByObjectStopsItsTweensWhereTheyStand) {
    auto& a = Group("A");
    auto& b = Group("B");
    bool calledBack = false;
    engine::TweenFade(a, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { calledBack = true; });
    engine::TweenFade(b, 1.0f, 1.0f).SetEase(Ease::Linear);
    StepSeconds(0.5f, 0.1f);
    EXPECT_EQ(tweens().Kill(a.gameObject()), 1);
    // Read after the kill, so the comparison shows that the tween neither jumps to its end nor
    // moves on.
    const float stood = a.alpha;
    StepSeconds(1.0f, 0.1f);
    EXPECT_FLOAT_EQ(a.alpha, stood);
    EXPECT_FALSE(calledBack);
    EXPECT_FLOAT_EQ(b.alpha, 1.0f);
}

TEST_F(TweenTest, TweenOfADestroyedObjectStopsWithoutWritingOrCallingBack) {
    auto& group = Group();
    bool calledBack = false;
    int writes = 0;
    // The group is the target that ties the tween to an object's life; the getter and setter never
    // touch it. Counting writes therefore shows whether the tween still runs after the object is
    // destroyed.
    tweens()
        .To<float>(
            group, [] { return 0.0f; }, [&](const float&) { ++writes; }, 1.0f, 0.5f)
        .OnComplete([&] { calledBack = true; });
    Step(2);
    const int before = writes;
    world().Destroy(group.gameObject());
    // Twice the 0.5 s duration, so a surviving tween would have had time to write and complete.
    StepSeconds(1.0f);
    EXPECT_EQ(writes, before);
    EXPECT_FALSE(calledBack);
    EXPECT_EQ(tweens().Count(), 0);
}

TEST_F(TweenTest, UnscaledTweensMoveWhileTheTimeScaleIsZero) {
    auto& scaled = Group("Scaled");
    auto& unscaled = Group("Unscaled");
    engine::TweenFade(scaled, 1.0f, 1.0f);
    engine::TweenFade(unscaled, 1.0f, 1.0f).SetUnscaled(true);
    // At scale 0 scaled time stands still, so only the tween set to unscaled time gets through its
    // second.
    engine::Time::SetTimeScale(0.0f);
    StepSeconds(1.2f, 0.1f);
    EXPECT_FLOAT_EQ(scaled.alpha, 0.0f);
    EXPECT_FLOAT_EQ(unscaled.alpha, 1.0f);
}

TEST_F(TweenTest, LoopsRestartOrPingPongForTheirCountOrForever) {
    struct Case {
        // A negative count loops forever.
        int loops;
        LoopType type;
        float afterTwoAndAHalf;  // seconds of 1 s rounds
        bool complete;
        // Not checked for the endless case, which has no end.
        float end;
    };
    // Ping-pong runs every second round backwards, so an even count ends at the start value: 2
    // rounds end at 0, 3 rounds at 1. With Restart each round runs from 0 to 1, so the end is 1
    // for either count.
    const std::vector<Case> cases = {
        {3, LoopType::Restart, 0.5f, false, 1.0f},   {3, LoopType::PingPong, 0.5f, false, 1.0f},
        {2, LoopType::PingPong, 0.0f, true, 0.0f},   {2, LoopType::Restart, 1.0f, true, 1.0f},
        {-1, LoopType::PingPong, 0.5f, false, 0.0f},
    };
    for (const Case& c : cases) {
        auto& group = Group();
        auto& tween = engine::TweenFade(group, 1.0f, 1.0f).SetEase(Ease::Linear);
        // Auto-kill is off so that Find still returns the tween once it is complete; its result is
        // dereferenced directly below.
        tween.SetLoops(c.loops, c.type).SetAutoKill(false);
        const auto serial = tween.Serial();
        StepSeconds(1.5f, 0.1f);
        // Both loop types pass 0.5 here, one rising and one falling, so this check holds for each
        // case.
        EXPECT_NEAR(group.alpha, 0.5f, 1e-3f) << c.loops << " halfway through the second round";
        StepSeconds(1.0f, 0.1f);
        EXPECT_NEAR(group.alpha, c.afterTwoAndAHalf, 1e-3f) << c.loops;
        EXPECT_EQ(tweens().Find(serial)->IsComplete(), c.complete) << c.loops;
        if (c.loops < 0) {
            StepSeconds(100.0f, 0.1f);
            EXPECT_FALSE(tweens().Find(serial)->IsComplete());
        } else {
            StepSeconds(2.0f, 0.1f);
            EXPECT_FLOAT_EQ(group.alpha, c.end) << c.loops;
        }
        // Takes the kept or endless tween away with its target before the next case starts.
        world().Destroy(group.gameObject());
    }
}

TEST_F(TweenTest, AFailingSetterIsLoggedAndTheOtherTweensGoOn) {
    auto& broken = Group("Broken");
    auto& fine = Group("Fine");
    // An exception from a setter must stay inside the tween pass: it is logged as an error with
    // its message, and the other tweens still advance.
    tweens().To<float>(
        broken, [] { return 0.0f; },
        [](const float&) { throw std::runtime_error("the widget is gone"); }, 1.0f, 1.0f);
    engine::TweenFade(fine, 1.0f, 0.5f);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(fine.alpha, 1.0f);
    EXPECT_TRUE(log->Contains("the widget is gone", engine::LogLevel::Error));
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringThePass) {
    auto& group = Group();
    // The callback runs while the system is going through its tweens, then adds one and kills
    // another. Both changes have to be tolerated in the middle of the pass.
    engine::TweenFade(group, 1.0f, 0.2f).OnComplete([&] {
        engine::TweenFade(group, 0.0f, 0.2f).SetEase(Ease::Linear).SetId("Back");
        tweens().KillAll("Other");
    });
    // Lasts 10 s, so the final count of 0 is reached only if the KillAll in the callback removed
    // it.
    engine::TweenScale(group.transform(), engine::Vec3(3.0f), 10.0f).SetId("Other");
    StepSeconds(0.2f, 0.1f);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f) << "the new tween waits for the next frame";
    StepSeconds(0.2f, 0.1f);
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_EQ(tweens().Count(), 0);
}

}  // namespace

namespace {

// Builds a linear half-second scale entry. autoPlay is off, so it waits for RestartById, and from
// counts only while useFrom is set.
engine::TweenEntry ScaleEntry(const char* id, float from, float to) {
    engine::TweenEntry entry;
    entry.id = id;
    entry.kind = engine::TweenKind::LocalScale;
    entry.useFrom = true;
    entry.from = engine::Vec4(from);
    entry.to = engine::Vec4(to);
    entry.duration = 0.5f;
    entry.ease = Ease::Linear;
    entry.autoPlay = false;
    return entry;
}

TEST_F(TweenTest, DesignerTweensWaitForTheirIdAndCanBeRestartedAgain) {
    auto& box = world().CreateObject("Dialogue Box");
    auto& animation = box.AddComponent<engine::TweenAnimation>();
    // Opening starts from nothing; closing from wherever the box stands.
    engine::TweenEntry close = ScaleEntry("IsClose", 1.0f, 0.0f);
    // Makes the tween start at the current scale, so the 1.0 passed as from above is not used.
    close.useFrom = false;
    animation.tweens = {ScaleEntry("IsOpen", 0.0f, 1.0f), close};
    box.transform().SetLocalScale(engine::Vec3(0.3f));
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(box.transform().localScale().x, 0.3f) << "nothing plays before its id";

    // The values are the scale at which each close begins: 0.3 as set above, then 1.0 as left by
    // the open. Halfway gives 0.15 and then 0.5, so the start must be read again on every restart;
    // one remembered from the first round would give 0.15 twice.
    for (const float standing : {0.3f, 1.0f}) {
        animation.RestartById("IsClose");
        StepSeconds(0.25f, 0.05f);
        EXPECT_NEAR(box.transform().localScale().x, standing / 2.0f, 1e-3f);
        StepSeconds(0.35f);
        EXPECT_FLOAT_EQ(box.transform().localScale().x, 0.0f) << standing;
        animation.RestartById("IsOpen");
        StepSeconds(0.25f, 0.05f);
        EXPECT_NEAR(box.transform().localScale().x, 0.5f, 1e-3f) << standing;
        StepSeconds(0.5f);
        EXPECT_FLOAT_EQ(box.transform().localScale().x, 1.0f) << standing;
    }

    // Destroys the component alone and leaves the box, so the tweens must be tied to the component
    // that started them. A frame passes before the count is checked.
    world().Destroy(animation);
    Step();
    EXPECT_EQ(tweens().Count(), 0) << "the tweens go with their component";
}

TEST_F(TweenTest, DesignerTweenOfAMissingWidgetIsLeftOutWithAWarning) {
    auto& box = world().CreateObject("Plain");
    auto& animation = box.AddComponent<engine::TweenAnimation>();
    // A fade needs a CanvasGroup, which this box lacks. The entry is skipped and creates no tween,
    // and the warning names the missing component.
    engine::TweenEntry fade;
    fade.id = "IsOpen";
    fade.kind = engine::TweenKind::Fade;
    animation.tweens = {fade};
    animation.RestartById("IsOpen");
    EXPECT_EQ(tweens().Count(), 0);
    EXPECT_TRUE(log->Contains("CanvasGroup", engine::LogLevel::Warning)) << "names what is missing";
}

}  // namespace
