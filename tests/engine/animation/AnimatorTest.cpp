/*
 * Drives animators through a test world frame by frame and checks states, fades, parameters, root
 * motion, bone poses, IK, animation events and warnings. Most tests parse a controller from inline
 * JSON, attach it to an object, advance the world and compare the result with numbers worked out
 * from frame counts. The helper behaviours register under string names before the tests run,
 * because controller JSON refers to behaviours, and events to methods, by such names. The journal
 * is one global pointer aimed at the running fixture's list, so hooks and event methods write into
 * a single ordered record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::AnimatorController;
using engine::AvatarIKGoal;
using engine::HumanBodyBones;
using engine::Vec3;
using testing_support::WorldTest;

constexpr float kFrame = 1.0f / 60.0f;

// Everything the recorders below see, in order.
std::vector<std::string>* journal = nullptr;
// Drops the line while no fixture is listening. A hook that ran while the world is torn down would
// otherwise write to a list that is gone.
void Note(const std::string& line) {
    if (journal != nullptr) {
        journal->push_back(line);
    }
}

// State behaviour that writes "<label>.enter", "<label>.update" and "<label>.exit".
class RecordingStateBehaviour final : public engine::StateMachineBehaviour {
public:
    // Filled from the "label" key of the behaviour's JSON through the registration below. It has
    // to equal the name of the state carrying it, since OnStateEnter checks the two against each
    // other.
    std::string label;
    void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo& state, int) override {
        Note(label + ".enter");
        EXPECT_TRUE(state.IsName(label));
    }
    void OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo&, int) override {
        Note(label + ".update");
    }
    void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) override {
        Note(label + ".exit");
    }
};
// The initialiser exists for its side effect: it registers the type during static initialisation,
// so the name is known by the time a test parses a controller that uses it.
const bool kRecorderRegistered = engine::RegisterStateBehaviour<RecordingStateBehaviour>(
    "AnimTestRecorder", [](engine::TypeBuilder<RecordingStateBehaviour>& t) {
        t.Field("label", &RecordingStateBehaviour::label);
    });

// Receives animation events by name.
class EventReceiver final : public engine::Behaviour {
public:
    void Footstep(const std::string& foot) { Note(name() + ".Footstep(" + foot + ")"); }
    void Ping() { Note(name() + ".Ping"); }
};
const bool kReceiverRegistered = engine::RegisterType<EventReceiver, engine::Behaviour>(
    "AnimTestEventReceiver", [](engine::TypeBuilder<EventReceiver>& t) {
        t.Method("Footstep", &EventReceiver::Footstep).Method("Ping", &EventReceiver::Ping);
    });

// Takes the root motion: records what the animator offers and moves nothing.
class RootMotionTaker final : public engine::Behaviour {
public:
    void OnAnimatorMove() override {
        ++calls;
        seen += GetComponent<engine::Animator>()->deltaPosition();
    }
    int calls = 0;
    Vec3 seen{0.0f};
};

// Sets IK goals in the IK pass.
class GoalSetter final : public engine::Behaviour {
public:
    // Sets everything again on each call because goals last for one frame. The left hand's weight
    // varies by test case, while the right hand and the look-at use full weight and are expected
    // to reach their targets.
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        auto* animator = GetComponent<engine::Animator>();
        animator->SetIKPosition(AvatarIKGoal::LeftHand, leftTarget);
        animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, leftWeight);
        animator->SetIKRotation(AvatarIKGoal::RightHand, rightRotation);
        animator->SetIKRotationWeight(AvatarIKGoal::RightHand, 1.0f);
        animator->SetLookAtPosition(lookAt);
        animator->SetLookAtWeight(1.0f);
    }
    Vec3 lookAt{0.0f};
    Vec3 leftTarget{0.0f};
    float leftWeight = 1.0f;
    engine::Quat rightRotation = engine::kQuatIdentity;
    std::vector<int> layers;
};

// Two looping clips with root motion, one state each, and a recorder on every state.
const char* kTwoGaits = R"({
    "parameters": {"Speed": {"type": "float", "default": 2.5}},
    "clips": {
        "Slow": {"length": 1, "loop": true, "root": {"velocity": [0, 0, 1]}},
        "Fast": {"length": 1, "loop": true, "root": {"velocity": [0, 0, 3]}}
    },
    "layers": [{"defaultState": "A", "states": {
        "A": {"motion": "Slow", "behaviours": [{"type": "AnimTestRecorder", "label": "A"}]},
        "B": {"motion": "Fast", "behaviours": [{"type": "AnimTestRecorder", "label": "B"}]}
    }}]
})";

class Animator : public WorldTest {
protected:
    Animator() { journal = &calls; }
    // Runs before calls and the WorldTest base are destroyed, so anything logged during their
    // teardown meets a null journal instead of a dangling one.
    ~Animator() override { journal = nullptr; }

    // Parse yields either an error text or a controller. An error is recorded as a failure without
    // ending the test, and the caller then goes on with a null controller.
    static std::shared_ptr<const AnimatorController> Controller(const std::string& text) {
        auto result = AnimatorController::Parse(text, "test.json", "Test");
        if (const auto* error = std::get_if<std::string>(&result)) {
            ADD_FAILURE() << *error;
            return nullptr;
        }
        return std::get<std::shared_ptr<const AnimatorController>>(result);
    }

    // Creates an object and hands it the controller directly, so no content files are needed. The
    // reference points into the world and stops being valid once the object is destroyed, which
    // several looping tests do at the end of each pass.
    engine::Animator& Character(std::shared_ptr<const AnimatorController> controller,
                                const std::string& name = "Hero") {
        engine::GameObject& object = world().CreateObject(name);
        auto& animator = object.AddComponent<engine::Animator>();
        animator.SetRuntimeAnimatorController(std::move(controller));
        return animator;
    }

    engine::Animator& Humanoid() {
        engine::GameObject& object = world().CreateObject("Hero");
        auto& animator = object.AddComponent<engine::Animator>();
        animator.controller = "Humanoid";
        return animator;
    }

    std::vector<std::string> calls;
};

TEST_F(Animator, DampedSetApproachesWithoutOvershootWhateverTheFrameRate) {
    auto& animator = Character(Controller(kTwoGaits));
    // One second towards 10 with a damping time of 0.5 s: 10 * (1 - e^-2).
    const float expected = 10.0f * (1.0f - std::exp(-2.0f));
    // An exponential step shrinks the remaining gap by e^(-dt/0.5), and n such steps of 1/n s
    // multiply to e^-2 for every n, giving about 8.647. The single-frame case is the hard one: a
    // linear step of dt/0.5 = 2 would go to 20.
    for (const int frames : {1, 7, 30, 60, 240}) {
        SCOPED_TRACE(frames);
        animator.SetFloat("Speed", 0.0f);
        float previous = 0.0f;
        for (int i = 0; i < frames; ++i) {
            animator.SetFloat("Speed", 10.0f, 0.5f, 1.0f / static_cast<float>(frames));
            const float now = animator.GetFloat("Speed");
            EXPECT_GT(now, previous);
            EXPECT_LE(now, 10.0f);
            previous = now;
        }
        EXPECT_NEAR(animator.GetFloat("Speed"), expected, 1e-4f);
    }
    animator.SetFloat("Speed", 10.0f, 0.0f, kFrame);
    EXPECT_EQ(animator.GetFloat("Speed"), 10.0f) << "no damping time sets the value";
    animator.SetFloat("Speed", 0.0f, 0.5f, 0.0f);
    EXPECT_EQ(animator.GetFloat("Speed"), 10.0f) << "no time step moves nothing";
}

TEST_F(Animator, CrossFadeEndsAfterItsFixedTimeScaledByTheSpeedAndThenTheStateChanges) {
    for (const float speed : {1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        auto& animator = Character(Controller(kTwoGaits));
        animator.speed = speed;
        Step();
        animator.CrossFadeInFixedTime("B", 0.3f);
        // The fade runs on the animator's own time: 0.3 s takes 18 frames at speed 1 and 9 at
        // speed 2. Rounding keeps a quotient such as 17.999 from being cut to 17.
        const int fadeFrames = static_cast<int>(std::lround(0.3f / speed / kFrame));
        // With one more step after the repeated request, fadeFrames - 1 frames have passed, the
        // last point at which A is still current. Had the request restarted the fade, the two
        // steps further down would not finish it.
        Step(fadeFrames - 2);
        // Asking again for the state being faded into lets the fade go on.
        animator.CrossFadeInFixedTime("B", 0.3f);
        Step();
        EXPECT_EQ(animator.GetCurrentStateName(0), "A");
        EXPECT_TRUE(animator.IsInTransition(0));
        EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("B"));
        // One frame to end the fade and one past it, so a fade that float rounding ends a frame
        // late still passes. The total is fadeFrames + 1, or 19 frames at speed 1, putting B at
        // about 0.317 of its clip.
        Step(2);
        EXPECT_EQ(animator.GetCurrentStateName(0), "B");
        EXPECT_FALSE(animator.IsInTransition(0));
        EXPECT_EQ(animator.GetNextAnimatorStateInfo(0).name, "");
        // B has played since the fade began: (frames) x frame time x speed, over a 1 s clip.
        EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime,
                    static_cast<float>(fadeFrames + 1) * kFrame * speed, 1e-4f);
        world().Destroy(animator.gameObject());
    }
}

TEST_F(Animator, UnknownStatesAndMissingControllersAreWarningsThatChangeNothing) {
    auto& animator = Character(Controller(kTwoGaits));
    animator.CrossFadeInFixedTime("Nope", 0.1f);
    animator.Play("B", 3);
    Step();
    EXPECT_EQ(animator.GetCurrentStateName(0), "A");
    EXPECT_FALSE(animator.IsInTransition(0));
    animator.SetRuntimeAnimatorController(nullptr);
    animator.CrossFadeInFixedTime("A", 0.1f);
    EXPECT_EQ(log->Texts(engine::LogLevel::Warning),
              (std::vector<std::string>{
                  "Animator on 'Hero': CrossFadeInFixedTime: no state 'Nope' in layer 0 of "
                  "controller 'Test'",
                  "Animator on 'Hero': Play of 'B' on layer 3, but controller 'Test' has 1 "
                  "layer(s)",
                  "Animator on 'Hero': CrossFadeInFixedTime of 'A' needs a controller, and none "
                  "is assigned"}));
}

TEST_F(Animator, WalkingAndRunningMoveAtDistinctSpeedsAlongTheFacing) {
    struct Case {
        float walk, run, speed;
    };
    // Each row is Walk, Run and the expected units per second. The last row puts Run far beyond
    // the others and still expects 4, so the speed does not keep growing with Run.
    for (const Case& c :
         {Case{0.0f, 3.0f, 0.0f}, Case{1.0f, 3.0f, 1.5f}, Case{1.0f, 100.0f, 4.0f}}) {
        SCOPED_TRACE(c.run);
        auto& animator = Humanoid();
        animator.transform().SetEulerAngles(Vec3(0, 90, 0));
        animator.SetFloat("Walk", c.walk);
        animator.SetFloat("Run", c.run);
        Step();
        // Measured from after the first frame, so start-up does not count. The 60 frames that
        // follow make one second, which lets the distance be compared with the speed directly.
        const Vec3 start = animator.transform().position();
        Step(60);
        const Vec3 moved = animator.transform().position() - start;
        EXPECT_NEAR(moved.x, c.speed, 0.01f) << "facing +X after a quarter turn";
        EXPECT_NEAR(moved.z, 0.0f, 1e-4f);
        EXPECT_NEAR(engine::Length(animator.deltaPosition()), c.speed * kFrame, 1e-4f);
        world().Destroy(animator.gameObject());
    }
}

TEST_F(Animator, ACrossFadeBlendsTheRootMotionOfBothStates) {
    auto& animator = Character(Controller(kTwoGaits));
    Step();
    animator.CrossFadeInFixedTime("B", 0.5f);
    std::vector<float> speeds;
    // The fade takes 30 frames, so 32 leaves two with B alone, where the speed has to be 3.
    for (int i = 0; i < 32; ++i) {
        Step();
        speeds.push_back(engine::Length(animator.deltaPosition()) / kFrame);
    }
    // The weight of B after 15 frames of a 30-frame fade is one half: 1 and 3 units/s meet at 2.
    EXPECT_NEAR(speeds[14], 2.0f, 1e-3f);
    // The speed may rise or hold but not dip, as it could if the two weights summed to less than
    // one during the fade. The small slack absorbs float noise.
    for (size_t i = 1; i < speeds.size(); ++i) {
        EXPECT_GE(speeds[i], speeds[i - 1] - 1e-4f) << "frame " << i;
    }
    EXPECT_NEAR(speeds.back(), 3.0f, 1e-3f);
}

TEST_F(Animator, AComponentTakingTheRootMotionIsCalledAndTheObjectIsNotMoved) {
    struct Case {
        const char* what;
        bool taker, takerEnabled, applyRootMotion;
        bool moves;
    };
    // An enabled taker takes over whatever applyRootMotion says: it is called and the object stays
    // put. Without an enabled one the flag alone decides.
    const std::vector<Case> cases = {
        {"taker", true, true, true, false},
        {"taker without the flag", true, true, false, false},
        {"disabled taker", true, false, true, true},
        {"no taker", false, false, true, true},
        {"no taker, flag off", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& animator = Character(Controller(kTwoGaits));
        animator.applyRootMotion = c.applyRootMotion;
        RootMotionTaker* taker = nullptr;
        if (c.taker) {
            taker = &animator.gameObject().AddComponent<RootMotionTaker>();
            taker->SetEnabled(c.takerEnabled);
        }
        Step(30);
        const float moved = animator.transform().position().z;
        EXPECT_NEAR(moved, c.moves ? 0.5f : 0.0f, 1e-4f);
        if (taker != nullptr) {
            EXPECT_EQ(taker->calls, c.takerEnabled ? 30 : 0);
            EXPECT_NEAR(taker->seen.z, c.takerEnabled ? 0.5f : 0.0f, 1e-4f);
        }
        world().Destroy(animator.gameObject());
    }
}

TEST_F(Animator, TheIKPassRunsForIKLayersAndGoalsAndLookAtReachTheirTargetsByWeight) {
    // Only the second layer asks for the IK pass, so OnAnimatorIK is expected once, with layer 1.
    // The Still clip moves no bones, which leaves the rig's built pose as the animated one.
    auto controller = Controller(R"({
        "clips": {"Still": {"length": 1, "loop": true}},
        "layers": [{"defaultState": "S", "states": {"S": {"motion": "Still"}}},
                   {"ikPass": true, "defaultState": "S", "states": {"S": {"motion": "Still"}}}]
    })");
    for (const float weight : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(weight);
        auto& animator = Character(controller);
        // The rig of a model below the animator's object, as characters are set up.
        engine::GameObject& model = world().CreateObject("Model");
        model.transform().SetParent(&animator.transform(), false);
        engine::BuildHumanoidRig(model);
        auto& setter = animator.gameObject().AddComponent<GoalSetter>();
        engine::Transform& hand = *animator.GetBoneTransform(HumanBodyBones::LeftHand);
        // Read before the step as the starting point for the blend: weight 0 should leave the hand
        // here, 0.5 halfway to the target, and 1 on it.
        const Vec3 animated = hand.position();
        // In front of the left shoulder, within the arm's reach.
        setter.leftTarget = Vec3(-0.25f, 1.3f, 0.4f);
        setter.leftWeight = weight;
        setter.rightRotation = engine::Euler(Vec3(0, 0, 45));
        engine::Transform& head = *animator.GetBoneTransform(HumanBodyBones::Head);
        setter.lookAt = head.position() + Vec3(1.0f, 0.5f, 1.0f);  // ahead, right and above
        Step();
        EXPECT_EQ(setter.layers, std::vector<int>{1});
        const Vec3 expected = engine::Lerp(animated, setter.leftTarget, weight);
        EXPECT_NEAR(engine::Distance(hand.position(), expected), 0.0f, 1e-3f);
        const engine::Transform& right = *animator.GetBoneTransform(HumanBodyBones::RightHand);
        EXPECT_NEAR(engine::Angle(right.rotation(), setter.rightRotation), 0.0f, 0.1f);
        EXPECT_NEAR(engine::Angle(head.forward(), setter.lookAt - head.position()), 0.0f, 0.1f);
        EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f)
            << "goals hold for one frame";
        world().Destroy(animator.gameObject());
    }
}

TEST_F(Animator, BonesTakeTheBlendedPoseOfThePlayingClips) {
    // Bent holds one key, so its 80 degrees stay constant over the clip. Plain has no track for
    // the arm and contributes the unrotated pose, so Blend 0.5 weighs the two equally and gives
    // 40.
    auto& animator = Character(Controller(R"({
        "parameters": {"Blend": {"type": "float"}},
        "clips": {
            "Bent": {"length": 1, "bones": {"LeftLowerArm": [{"time": 0, "rotation": [0, 80, 0]}]}},
            "Plain": {"length": 1}
        },
        "layers": [{"defaultState": "S", "states": {"S": {"motion": {"blend": "Blend", "children": [
            {"threshold": 0, "motion": "Bent"}, {"threshold": 1, "motion": "Plain"}]}}}}]
    })"));
    const engine::HumanoidRig rig = engine::BuildHumanoidRig(animator.gameObject());
    struct Case {
        float blend, degrees;
    };
    for (const Case& c : {Case{0.0f, 80.0f}, Case{0.5f, 40.0f}, Case{1.0f, 0.0f}}) {
        animator.SetFloat("Blend", c.blend);
        Step();
        EXPECT_NEAR(engine::Angle(rig[HumanBodyBones::LeftLowerArm]->localRotation(),
                                  engine::kQuatIdentity),
                    c.degrees, 0.5f)
            << c.blend;
    }
}

TEST_F(Animator, AFadeLeavesTheSourceAndEntersTheDestinationAsItStarts) {
    auto& animator = Character(Controller(kTwoGaits));
    Step();
    animator.CrossFadeInFixedTime("B", 0.045f);  // over at the third frame
    // The 0.045 s fade spans 2.7 frames, so the fourth step runs with B alone. The end of the fade
    // adds nothing to the journal, since both hooks fired when it began.
    Step(4);
    animator.CrossFadeInFixedTime("A", 0.1f);
    // One step into a fade of six frames: A weighs about 1/6 and B 5/6, so B remains the current
    // state when the next request cuts in.
    Step();
    // Interrupted before half way: B is left and the fade goes on from A, which was left already.
    animator.CrossFadeInFixedTime("B", 0.1f);
    Step();
    const std::vector<std::string> expected = {
        "A.enter",  "A.update",              // first frame: the default state
        "A.exit",   "B.enter",  "B.update",  // the fade starts; A blends out without hooks
        "B.update", "B.update", "B.update", "B.exit", "A.enter", "A.update",  // back towards A
        "A.exit",   "B.enter",  "B.update"};  // interrupted, towards B again
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(animator.GetCurrentStateName(0), "B") << "B weighed more when A's fade was cut";
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("B")) << "a self fade from B";
}

TEST_F(Animator, TransitionsWaitForExitTimeAndConditionsAndConsumeTheirTrigger) {
    // A needs both its trigger and half of the clip; B needs only Level above 2. Zero durations
    // make the change take effect without a fade, so the current state's name shows it at once.
    auto& animator = Character(Controller(R"({
        "parameters": {"Go": {"type": "trigger"}, "Level": {"type": "int"}},
        "clips": {"C": {"length": 1, "loop": true}},
        "layers": [{"defaultState": "A", "states": {
            "A": {"motion": "C", "transitions": [{"to": "B", "duration": 0, "exitTime": 0.5,
                                                   "conditions": [{"parameter": "Go", "mode": "if"}]}]},
            "B": {"motion": "C", "transitions": [{"to": "A", "duration": 0,
                                                   "conditions": [{"parameter": "Level", "mode": "greater", "threshold": 2}]}]}
        }}]
    })"));
    animator.SetTrigger("Go");
    // 20 frames reach 0.33 of the clip. The trigger stays set in the meantime and is spent only
    // when the change at 0.5 happens; 15 more frames reach 0.58.
    Step(20);
    EXPECT_EQ(animator.GetCurrentStateName(0), "A") << "before the exit time";
    Step(15);
    EXPECT_EQ(animator.GetCurrentStateName(0), "B");
    EXPECT_FALSE(animator.GetBool("Go")) << "the transition used the trigger up";
    // Equal to the threshold: "greater" is strict, so 2 must not fire and 3 must.
    animator.SetInteger("Level", 2);
    Step();
    EXPECT_EQ(animator.GetCurrentStateName(0), "B");
    animator.SetInteger("Level", 3);
    Step();
    EXPECT_EQ(animator.GetCurrentStateName(0), "A");
}

TEST_F(Animator, TheHumanoidRaisesJumpingAndInteractingWhileTheirStatesPlay) {
    auto& animator = Humanoid();
    Step();
    EXPECT_EQ(animator.GetCurrentStateName(0), "Locomotion");
    animator.CrossFadeInFixedTime("Jump", 0.1f);
    Step();
    EXPECT_TRUE(animator.GetBool("Jumping")) << "from the start of the fade into Jump";
    StepSeconds(0.5f);
    animator.CrossFadeInFixedTime("Land", 0.1f);
    // 0.3 s is past the 0.1 s fade, so Land is current while Jumping has to remain set: landing
    // still counts as part of the jump.
    StepSeconds(0.3f);
    EXPECT_EQ(animator.GetCurrentStateName(0), "Land");
    EXPECT_TRUE(animator.GetBool("Jumping"));
    StepSeconds(0.5f);  // Land ends by itself and fades back
    EXPECT_EQ(animator.GetCurrentStateName(0), "Locomotion");
    EXPECT_FALSE(animator.GetBool("Jumping"));

    animator.SetBool("Action", true);
    animator.CrossFadeInFixedTime("Wave", 0.1f);
    Step();
    EXPECT_TRUE(animator.GetBool("Interacting"));
    StepSeconds(2.0f);
    EXPECT_TRUE(animator.GetBool("Interacting"));
    animator.CrossFadeInFixedTime("Sit", 0.1f);  // from one action to the next
    // Wave is left as Sit is entered, so the flag must not end up cleared by the exit of the
    // first.
    StepSeconds(0.5f);
    EXPECT_EQ(animator.GetCurrentStateName(0), "Sit");
    EXPECT_TRUE(animator.GetBool("Interacting"));
    animator.SetBool("Action", false);
    animator.CrossFadeInFixedTime("None", 0.1f);
    // 0.2 s outlasts the 0.1 s fade, so the flag has to be down by then. None is a stop on the
    // way: 0.3 s later Locomotion is expected to be current.
    StepSeconds(0.2f);
    EXPECT_FALSE(animator.GetBool("Interacting"));
    StepSeconds(0.3f);
    EXPECT_EQ(animator.GetCurrentStateName(0), "Locomotion");
}

TEST_F(Animator, AnimationEventsCallMethodsByNameOnTheObjectsEnabledComponents) {
    auto& animator = Character(Controller(R"({
        "clips": {"Steps": {"length": 1, "loop": true, "events": [
            {"time": 0.25, "function": "Footstep", "argument": "Left"},
            {"time": 0.5, "function": "Ping", "argument": "ignored"},
            {"time": 0.75, "function": "Footstep", "argument": "Right"},
            {"time": 0.8, "function": "Nobody"}]}},
        "layers": [{"defaultState": "S", "states": {"S": {"motion": "Steps"}}}]
    })"));
    animator.gameObject().AddComponent<EventReceiver>();
    // Shares the object's name with the enabled receiver, so if it were called each line would
    // show up twice.
    animator.gameObject().AddComponent<EventReceiver>().SetEnabled(false);
    // Plays once through and on to 0.4 of the second cycle: Left fires again at 1.25 s, while Ping
    // at 1.5 s is not reached.
    StepSeconds(1.4f);
    const std::vector<std::string> expected = {"Hero.Footstep(Left)", "Hero.Ping",
                                               "Hero.Footstep(Right)", "Hero.Footstep(Left)"};
    EXPECT_EQ(calls, expected);
    StepSeconds(1.0f);
    EXPECT_EQ(log->Texts(engine::LogLevel::Warning),
              std::vector<std::string>{
                  "Animation event 'Nobody' at 0.8 s of clip 'Steps' on 'Hero' has no receiver: "
                  "no enabled component of the object has a method 'Nobody' taking a string or "
                  "nothing"})
        << "once, though it fired twice";
}

TEST_F(Animator, ADisabledAnimatorDoesNothingAndStartsAfreshWhenEnabledAgain) {
    auto& animator = Character(Controller(kTwoGaits));
    auto& taker = animator.gameObject().AddComponent<RootMotionTaker>();
    animator.CrossFadeInFixedTime("B", 0.1f);
    Step(10);
    animator.SetFloat("Speed", 7.0f);
    animator.SetEnabled(false);
    calls.clear();
    const int takerCalls = taker.calls;
    const float normalizedTime = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;
    Step(30);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(taker.calls, takerCalls);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, normalizedTime);
    EXPECT_EQ(animator.GetCurrentStateName(0), "B");
    EXPECT_EQ(animator.GetFloat("Speed"), 7.0f) << "parameters still take values";

    // Nothing carries over: the state returns from B to A, Speed from 7 to its default 2.5, and A
    // is entered as if for the first time. No B.exit is logged at this point.
    animator.SetEnabled(true);
    Step();
    EXPECT_EQ(animator.GetCurrentStateName(0), "A");
    EXPECT_EQ(animator.GetFloat("Speed"), 2.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.enter", "A.update"}));
}

TEST_F(Animator, SwappingTheControllerToNoneStopsItAndBackStartsItAfresh) {
    auto& animator = Character(Controller(kTwoGaits));
    Step();
    animator.CrossFadeInFixedTime("B", 0.0f);
    animator.SetFloat("Speed", 9.0f);
    Step();
    const auto controller = animator.runtimeAnimatorController();
    animator.SetRuntimeAnimatorController(nullptr);
    // The name field follows the controller: empty with none, and "Test", the name given to Parse,
    // once it is back.
    EXPECT_EQ(animator.controller, "");
    const Vec3 before = animator.transform().position();
    calls.clear();
    Step(10);
    EXPECT_EQ(animator.layerCount(), 0);
    EXPECT_EQ(animator.GetCurrentStateName(0), "");
    EXPECT_EQ(animator.transform().position(), before) << "no root motion without a controller";
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(animator.GetFloat("Speed"), 9.0f) << "parameters are kept while there is none";

    animator.SetRuntimeAnimatorController(controller);
    EXPECT_EQ(animator.controller, "Test");
    Step();
    EXPECT_EQ(animator.GetCurrentStateName(0), "A");
    EXPECT_EQ(animator.GetFloat("Speed"), 2.5f) << "back to the controller's default";
    EXPECT_EQ(calls, (std::vector<std::string>{"A.enter", "A.update"}));
}

TEST_F(Animator, SceneFilesSetFieldsByNameAndNameTheControllerOfContentAnimation) {
    testing_support::TempFolder content;
    content.Write("animation/Walker.json", R"({"clips": {"W": {"length": 1, "loop": true,
        "root": {"velocity": [0, 0, 2]}}}, "layers": [{"defaultState": "Walk",
        "states": {"Walk": {"motion": "W"}}}]})");
    // Walker runs at half speed, Still ignores root motion, and Sneaky's path leads to a file that
    // exists, so its failure shows that the name itself is refused.
    content.Write("scenes/Yard.json", R"({"objects": [
        {"name": "Walker", "components": [{"type": "Animator", "controller": "Walker", "speed": 0.5}]},
        {"name": "Still", "components": [{"type": "Animator", "controller": "Walker",
                                          "applyRootMotion": false}]},
        {"name": "Sneaky", "components": [{"type": "Animator", "controller": "../animation/Walker"}]}
    ]})");
    MakeWorld(content.path());
    world().Scenes().LoadScene("Yard");
    Step();
    engine::Scene& yard = *world().Scenes().GetSceneByName("Yard");
    auto* walker = yard.FindRoot("Walker")->GetComponent<engine::Animator>();
    auto* still = yard.FindRoot("Still")->GetComponent<engine::Animator>();
    auto* sneaky = yard.FindRoot("Sneaky")->GetComponent<engine::Animator>();
    // Fatal, because two null controllers would also compare equal in the next check.
    ASSERT_NE(walker->runtimeAnimatorController(), nullptr);
    EXPECT_EQ(walker->runtimeAnimatorController(), still->runtimeAnimatorController())
        << "loaded once, shared";
    EXPECT_EQ(walker->GetCurrentStateName(0), "Walk");
    EXPECT_EQ(sneaky->runtimeAnimatorController(), nullptr);
    EXPECT_TRUE(log->Contains("Animator controller '../animation/Walker' is not a plain file name",
                              engine::LogLevel::Error));
    Step(59);
    EXPECT_NEAR(walker->transform().position().z, 1.0f, 1e-3f) << "2 units/s at half speed";
    EXPECT_EQ(still->transform().position().z, 0.0f);
}

TEST_F(Animator, SpeedsPastTheMostPlayAtItWithAWarningAndEveryFrameEnds) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        float speed;
        float played;
        bool warns;
    };
    // The most is 100: at it nothing is logged, past it the speed is cut to it with a warning.
    // Negative speed plays as 0 without a warning, NaN as 0 with one. Rows that expect no warning
    // have to stay first: the message looked up after the loop comes from an earlier row, so the
    // log carries over from world to world.
    const std::vector<Case> cases = {
        {1.0f, 1.0f, false},         {100.0f, 100.0f, false}, {-5.0f, 0.0f, false},
        {1e3f, 100.0f, true},        {1e20f, 100.0f, true},   {kInfinity, 100.0f, true},
        {std::nanf(""), 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        MakeWorld();
        calls.clear();
        auto& animator = Character(Controller(R"({
            "clips": {"Steps": {"length": 1, "loop": true,
                                "events": [{"time": 0.5, "function": "Ping"}]}},
            "layers": [{"defaultState": "S", "states": {"S": {"motion": "Steps"}}}]
        })"));
        animator.gameObject().AddComponent<EventReceiver>();
        Step();
        const float before = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;
        animator.speed = c.speed;
        Step(3);
        const float after = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;
        // Three frames at speed 100 make 5 cycles, so after is about 5.02. Ping sits at 0.5, and
        // floor(5.02 + 0.5) = 5 counts the times it was passed.
        EXPECT_NEAR(after - before, c.played * 3.0f * kFrame, 1e-3f);
        // One event a cycle: each cycle passed fires it once.
        EXPECT_EQ(calls.size(), static_cast<size_t>(std::floor(after + 0.5f)));
        EXPECT_EQ(log->Contains("plays at", engine::LogLevel::Warning), c.warns);
    }
    EXPECT_TRUE(
        log->Contains("Animator on 'Hero': speed 1e+20 is past the most of 100; it plays at 100",
                      engine::LogLevel::Warning));
}

TEST(AnimationClipEvents, ACycleCountedFarOutEndsAndFiresEachEventAtMostOncePerCycle) {
    engine::AnimationClip clip;
    clip.loop = true;
    clip.events = {{0.25f, "A", ""}, {0.75f, "B", ""}};
    struct Case {
        double t0;
        double t1;
        size_t least;
        size_t most;
    };
    // Two events over four cycles give the ceiling of 8. Near 1e20 adjacent doubles are 16384
    // apart, so adding 1 to a cycle count changes nothing and a loop stepping that way would never
    // end. At 9e15 they are 1 apart, which loses an event's fraction; hence only a range is asked
    // for there.
    const std::vector<Case> cases = {
        {0.0, 0.5, 1, 1},   // the first event only
        {0.5, 1.5, 2, 2},   // B, then A of the next cycle
        {0.0, 99.9, 8, 8},  // a stalled frame: the last four cycles
        {1e20, 1e20 + 1e6, 0, 8}, {9.0e15, 9.0e15 + 10.0, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t0);
        size_t fired = 0;
        clip.EventsBetween(c.t0, c.t1, [&fired](const engine::AnimationEvent&) { ++fired; });
        EXPECT_GE(fired, c.least);
        EXPECT_LE(fired, c.most);
    }
}

}  // namespace
