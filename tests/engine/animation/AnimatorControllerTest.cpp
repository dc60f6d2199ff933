/*
 * Checks how animator controllers are read from JSON, by Parse from text and by Load from a file,
 * and what the result holds or which error it gives. Loaded unwraps a good result and ErrorOf the
 * message of a bad one, so tests can compare either directly. A state behaviour registered at
 * start-up lets the parser meet fields of a type made for these tests. Beyond parsing, one test
 * computes a clip's root motion, and the last holds the shipped humanoid controller to the
 * parameters and states expected of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::AnimatorController;

// A state behaviour with a field of each family: plain values a controller file sets, and a
// scene reference it cannot.
class TurnsTowards final : public engine::StateMachineBehaviour {
public:
    // Written in a file as three angles in degrees, not as the four parts of a quaternion.
    engine::Quat turn = engine::kQuatIdentity;
    // Registered like `turn`, so that the parser knows the field and refuses it for its kind, not
    // as an unknown name.
    engine::Ref<engine::Transform> target;
};

// Runs while the program's globals are set up, before any test, so the type is known by name when
// a file is parsed. The strings given to Field are the keys a file uses.
const bool kTurnsTowardsRegistered = engine::RegisterStateBehaviour<TurnsTowards>(
    "TurnsTowards", [](engine::TypeBuilder<TurnsTowards>& t) {
        t.Field("turn", &TurnsTowards::turn).Field("target", &TurnsTowards::target);
    });

// A result that loaded gives a fixed text, so a test expecting an error fails with a readable
// comparison.
std::string ErrorOf(const AnimatorController::LoadResult& result) {
    return result ? std::string("(loaded)") : result.Error();
}

// Throws because ASSERT macros cannot be used in a function that returns a value; GoogleTest
// reports the exception, with the parser's message, as a failure of the test.
std::shared_ptr<const AnimatorController> Loaded(const AnimatorController::LoadResult& result) {
    if (!result) {
        throw std::runtime_error(result.Error());
    }
    return result.Value();
}

// Reads one document that uses many parts of the format together, then checks that names have
// become indices and that lists have the expected size and order.
TEST(AnimationControllerFile, ReadsClipsBlendsTransitionsAndBehaviours) {
    const auto result = AnimatorController::Parse(R"({
        "parameters": {"Speed": {"type": "float", "default": 0.5}, "Go": {"type": "trigger"},
                       "Mode": {"type": "int", "default": 2}},
        "clips": {
            "Slow": {"length": 2, "loop": true, "root": {"velocity": [0, 0, 1], "turnSpeed": 10},
                     "events": [{"time": 1.5, "function": "Late"}, {"time": 0.5, "function": "Early", "argument": "x"}]},
            "Fast": {"length": 1, "root": [{"time": 0, "velocity": [0, 0, 2]}, {"time": 1, "velocity": [0, 0, 4]}],
                     "bones": {"LeftHand": [{"time": 0, "rotation": [0, 90, 0]}]}}
        },
        "layers": [{"name": "Base", "ikPass": true, "defaultState": "Move", "states": {
            "Move": {"motion": {"blend": "Speed", "children": [{"threshold": 0, "motion": "Slow"},
                                                                {"threshold": 1, "motion": "Fast"}]},
                     "transitions": [{"to": "Stop", "duration": 0.3, "exitTime": 0.5,
                                      "conditions": [{"parameter": "Go", "mode": "if"},
                                                     {"parameter": "Mode", "mode": "equals", "threshold": 2}]}]},
            "Stop": {"motion": "Fast", "speed": 2,
                     "behaviours": [{"type": "SetBoolOnState", "parameter": "Go", "exitValue": true}]}
        }}]
    })",
                                                  "test.json", "Test");
    // The pointer returned by Loaded is gone after this line; `result` keeps the controller alive
    // for the reference.
    const AnimatorController& controller = *Loaded(result);
    EXPECT_EQ(controller.name, "Test");
    ASSERT_EQ(controller.parameters.size(), 3u);
    EXPECT_FLOAT_EQ(controller.FindParameter("Speed")->defaultFloat, 0.5f);
    EXPECT_EQ(controller.FindParameter("Mode")->defaultInt, 2);
    const engine::AnimationClip& slow =
        controller.clips[static_cast<size_t>(controller.FindClip("Slow"))];
    ASSERT_EQ(slow.events.size(), 2u);
    // The file lists "Late" at 1.5 s before "Early" at 0.5 s, so this holds only if loading sorts
    // them.
    EXPECT_EQ(slow.events[0].function, "Early") << "events are kept in time order";
    EXPECT_EQ(slow.events[0].argument, "x");
    const engine::AnimatorControllerLayer& layer = controller.layers.at(0);
    EXPECT_TRUE(layer.ikPass);
    EXPECT_EQ(layer.states[static_cast<size_t>(layer.defaultState)].name, "Move");
    const engine::AnimatorState& move = layer.states[static_cast<size_t>(layer.FindState("Move"))];
    ASSERT_EQ(move.motion.children.size(), 2u);
    EXPECT_EQ(move.motion.parameter, "Speed");
    ASSERT_EQ(move.transitions.size(), 1u);
    // The destination is kept as an index into the layer's states, and "Stop" comes after "Move"
    // in the file, so a transition may name a state that follows it.
    EXPECT_EQ(move.transitions[0].destination, layer.FindState("Stop"));
    EXPECT_FLOAT_EQ(*move.transitions[0].exitTime, 0.5f);
    EXPECT_EQ(move.transitions[0].conditions.size(), 2u);
    const engine::AnimatorState& stop = layer.states[static_cast<size_t>(layer.FindState("Stop"))];
    ASSERT_EQ(stop.behaviours.size(), 1u);
    EXPECT_EQ(stop.behaviours[0].type->name, "SetBoolOnState");
    // The two are "parameter" and "exitValue": the "type" key is not counted as a field, nor is
    // the "enterValue" the file leaves out.
    EXPECT_EQ(stop.behaviours[0].fields.size(), 2u);
}

// Sets one field at a time on the registered behaviour: a good rotation, one with too few numbers,
// and a scene reference.
TEST(AnimationControllerFile, BehaviourFieldsReadPlainValuesAsSceneFilesDoAndRefuseTheRest) {
    // Left open after the type's comma, so each use adds a single field and then closes the
    // behaviour, state, layer and document.
    const std::string head =
        R"({"clips": {"A": {"length": 1}}, "layers": [{"defaultState": "S", "states": {"S":
            {"motion": "A", "behaviours": [{"type": "TurnsTowards", )";
    const auto read =
        AnimatorController::Parse(head + R"("turn": [0, 90, 0]}]}}}]})", "t.json", "T");
    ASSERT_TRUE(read.Ok()) << read.Error();
    const auto& fields = read.Value()->layers[0].states[0].behaviours[0].fields;
    ASSERT_EQ(fields.size(), 1u);
    // std::get throws if the field was stored as another type. The rotations are compared by the
    // angle between them, so rounding in single components does not matter.
    EXPECT_NEAR(engine::Angle(std::get<engine::Quat>(fields[0].second.value),
                              engine::Euler(engine::Vec3(0, 90, 0))),
                0.0f, 0.01f);

    // The message gives the path down to the field, with array positions counted from 0.
    EXPECT_EQ(ErrorOf(AnimatorController::Parse(head + R"("turn": [0, 90]}]}}}]})", "t.json", "T")),
              "t.json: /layers/0/states/S/behaviours/0/turn: expected an array of 3 numbers, "
              "found an array of 2");
    // "Head" would be a plausible path, so the refusal rests on the field's type and not on its
    // value.
    EXPECT_EQ(
        ErrorOf(AnimatorController::Parse(head + R"("target": "Head"}]}}}]})", "t.json", "T")),
        "t.json: /layers/0/states/S/behaviours/0/target: this field holds a path to a "
        "Transform, which controller files cannot set");
}

// Checks distance and turn over spans inside one pass, over a whole pass, across several passes
// and of no length.
TEST(AnimationControllerFile, RootMotionIntegratesTheCurveAcrossLoops) {
    engine::AnimationClip clip;
    clip.length = 2.0f;
    clip.loop = true;
    // 1 unit/s rising to 3 units/s over the clip: 4 units a pass, 10 degrees a second.
    clip.root = {{0.0f, {0, 0, 1}, 10.0f}, {2.0f, {0, 0, 3}, 10.0f}};
    struct Case {
        double from, to;
        float distance, turn;
    };
    // The speed at time t is 1 + t, so the distance from 0 to t is t + t²/2: 1.5 at 1 s and 4 at 2
    // s. From 1 to 5 the clip covers the rest of the first pass (4 - 1.5 = 2.5), one whole pass
    // (4) and the first second of the next (1.5), 8 in all, turning 4 s × 10 = 40 degrees.
    for (const Case& c : std::vector<Case>{{0.0, 1.0, 1.5f, 10.0f},
                                           {0.0, 2.0, 4.0f, 20.0f},
                                           {1.0, 5.0, 2.5f + 4.0f + 1.5f, 40.0f},
                                           {3.0, 3.0, 0.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        const auto [displacement, turn] = clip.RootMotion(c.from, c.to);
        EXPECT_NEAR(displacement.z, c.distance, 1e-4f);
        EXPECT_NEAR(turn, c.turn, 1e-3f);
    }
    clip.loop = false;
    // Without looping only the second from 1 to 2 counts, which gives 2.5; the three seconds past
    // the end add nothing.
    EXPECT_NEAR(clip.RootMotion(1.0, 5.0).first.z, 2.5f, 1e-4f) << "a clip that ends stands still";
}

// Each case is a document with one thing wrong that the test is after, and its message must start
// with the file name, the path to that place and what was expected there.
TEST(AnimationControllerFile, ErrorsNameTheFileThePathAndWhatWasExpected) {
    const std::string clips = R"("clips": {"A": {"length": 1}})";
    const std::string parameters =
        R"("parameters": {"F": {"type": "float"}, "B": {"type": "bool"}})";
    // Wraps the given states into a whole document with clip A, float F and bool B, so that a case
    // shows only the part that matters. The default state is "S" unless a case names another, as
    // the one with "Missing" does.
    auto layer = [&](const std::string& states, const std::string& defaultState = "S") {
        return "{" + parameters + ", " + clips + R"(, "layers": [{"defaultState": ")" +
               defaultState + R"(", "states": {)" + states + "}}]}";
    };
    struct Case {
        std::string text;
        std::string expected;
    };
    // Cases about clips, parameters and top-level keys are written out in full with an empty
    // layer; the error expected is the one outside the layer, whatever the layer itself may lack.
    const std::vector<Case> cases = {
        {"{", "bad.json: not valid JSON"},
        {R"({"layers": []})", "bad.json: /layers: expected an array of at least one layer"},
        {R"({"layers": [{}], "extra": 1})", "bad.json: /extra: unknown key"},
        {R"({"clips": {"A": {"length": 0}}, "layers": [{}]})",
         "bad.json: /clips/A/length: expected a length greater than 0 s"},
        {R"({"clips": {"A": {"length": 1, "events": [{"time": 2, "function": "F"}]}}, "layers": [{}]})",
         "bad.json: /clips/A/events/0/time: expected a time from 0 to the clip's length 1 s"},
        {R"({"clips": {"A": {"length": 1, "bones": {"Tail": [{"time": 0, "rotation": [0, 0, 0]}]}}}, "layers": [{}]})",
         "bad.json: /clips/A/bones/Tail: 'Tail' is not a humanoid bone"},
        {R"({"parameters": {"X": {"type": "double"}}, "layers": [{}]})",
         "bad.json: /parameters/X/type: expected float, int, bool or trigger"},
        {layer(R"("S": {"motion": "A"})", "Missing"),
         "bad.json: /layers/0/defaultState: no state 'Missing' in this layer"},
        {layer(R"("S": {"motion": "Nope"})"),
         "bad.json: /layers/0/states/S/motion: no clip 'Nope'"},
        {layer(R"("S": {"motion": {"blend": "B", "children": [{"threshold": 0, "motion": "A"}]}})"),
         "bad.json: /layers/0/states/S/motion/blend: a blend needs a float parameter"},
        {layer(
             R"("S": {"motion": {"blend": "F", "children": [{"threshold": 1, "motion": "A"}, {"threshold": 1, "motion": "A"}]}})"),
         "bad.json: /layers/0/states/S/motion/children/1/threshold: expected thresholds in rising "
         "order"},
        {layer(R"("S": {"motion": "A", "speed": 1e20})"),
         "bad.json: /layers/0/states/S/speed: expected a speed from 0 to 100, found 1e+20"},
        {layer(R"("S": {"motion": "A", "speed": -1})"),
         "bad.json: /layers/0/states/S/speed: expected a speed from 0 to 100, found -1"},
        {layer(R"("S": {"motion": "A", "transitions": [{"to": "T", "exitTime": 1}]})"),
         "bad.json: /layers/0/states/S/transitions/0/to: no state 'T' in this layer"},
        {layer(R"("S": {"motion": "A", "transitions": [{"to": "S"}]})"),
         "bad.json: /layers/0/states/S/transitions/0: a transition needs an \"exitTime\" or at "
         "least one condition"},
        {layer(
             R"("S": {"motion": "A", "transitions": [{"to": "S", "conditions": [{"parameter": "B", "mode": "greater", "threshold": 1}]}]})"),
         "bad.json: /layers/0/states/S/transitions/0/conditions/0/mode: 'greater' does not apply "
         "to the parameter 'B'"},
        {layer(
             R"("S": {"motion": "A", "transitions": [{"to": "S", "conditions": [{"parameter": "Q", "mode": "if"}]}]})"),
         "bad.json: /layers/0/states/S/transitions/0/conditions/0/parameter: no parameter 'Q'"},
        {layer(R"("S": {"motion": "A", "behaviours": [{"type": "Animator"}]})"),
         "bad.json: /layers/0/states/S/behaviours/0/type: unknown state behaviour type 'Animator'"},
        {layer(
             R"("S": {"motion": "A", "behaviours": [{"type": "SetBoolOnState", "enterValue": 1}]})"),
         "bad.json: /layers/0/states/S/behaviours/0/enterValue: expected true or false"},
        {layer(R"("S": {"motion": "A", "behaviours": [{"type": "SetBoolOnState", "colour": 1}]})"),
         "bad.json: /layers/0/states/S/behaviours/0/colour: 'colour' is not a field of "
         "SetBoolOnState"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string error = ErrorOf(AnimatorController::Parse(c.text, "bad.json", "Bad"));
        // With 0 as the start, rfind can match only at the beginning, so this asks whether the
        // error starts with the expected text. The rest, such as what was found instead, is left
        // open.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

// Goes through real files: a good one, one with a wrong value, and one that does not exist.
TEST(AnimationControllerFile, LoadNamesTheControllerAfterTheFileAndReportsUnreadableFiles) {
    testing_support::TempFolder folder;
    const auto good = folder.Write("Walker.json", R"({"clips": {"A": {"length": 1}},
        "layers": [{"defaultState": "S", "states": {"S": {"motion": "A"}}}]})");
    // The name is the file's name without folder and extension: "Walker.json" gives "Walker".
    EXPECT_EQ(Loaded(AnimatorController::Load(good))->name, "Walker");
    const auto bad = folder.Write("Broken.json", R"({"layers": 3})");
    // Here the whole message is compared, including what was found, and it begins with the full
    // path where Parse uses the name it is given.
    EXPECT_EQ(
        ErrorOf(AnimatorController::Load(bad)),
        bad.string() + ": /layers: expected an array of at least one layer, found an integer");
    // This file is never written; Load must report that as an error result like any other.
    const auto missing = folder.path() / "Missing.json";
    EXPECT_EQ(ErrorOf(AnimatorController::Load(missing)), missing.string() + ": cannot be opened");
}

// Looks up parameters and states by name in the shipped file, so renaming or removing one there
// fails here. Further parameters and states may be added freely.
TEST(AnimationControllerFile, TheHumanoidControllerHasTheCharacterContract) {
    // The pointer is kept in a variable of its own because `humanoid` below refers into the
    // controller it owns.
    const auto loaded = Loaded(AnimatorController::Load(std::string(KORAVELLE_SOURCE_DIR) +
                                                        "/content/animation/Humanoid.json"));
    const AnimatorController& humanoid = *loaded;
    using Type = engine::AnimatorControllerParameterType;
    const std::vector<std::pair<std::string, Type>> parameters = {
        {"Walk", Type::Float},       {"Forward", Type::Float},     {"Turn", Type::Float},
        {"Run", Type::Float},        {"OnGround", Type::Bool},     {"CanMove", Type::Bool},
        {"JumpHeight", Type::Float}, {"JumpForward", Type::Float}, {"AngleDeltaRad", Type::Float},
        {"Jumping", Type::Bool},     {"Interacting", Type::Bool},  {"Action", Type::Bool},
    };
    for (const auto& [name, type] : parameters) {
        const engine::AnimatorControllerParameter* parameter = humanoid.FindParameter(name);
        // Ends the test at a missing parameter, before the next line would read its type through a
        // null pointer.
        ASSERT_NE(parameter, nullptr) << name;
        EXPECT_EQ(parameter->type, type) << name;
    }
    for (const char* state :
         {"Locomotion", "Jump", "Land", "RunLand", "None", "PickUp", "Sit", "Wave"}) {
        // An index of 0 or more means the state was found. Only the first layer is searched, and
        // at() throws if there is none.
        EXPECT_GE(humanoid.layers.at(0).FindState(state), 0) << state;
    }
}

}  // namespace
