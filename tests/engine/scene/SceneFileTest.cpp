/*
 * Loads scene files written as JSON text and checks two outcomes: a full file turns into objects,
 * field values, references and event calls, while a broken one logs a single error and leaves the
 * loaded scene as it was. The text goes through the fixture's Load, which writes it to a temporary
 * folder, asks the scene manager for it and steps a frame. Event calls report back through the
 * shared journal pointer, and a static counter on SceneFileHolder shows whether a rejected file
 * constructed one. Both component types are registered during static initialisation, because a
 * file that names an unregistered type is refused.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using testing_support::TempFolder;
using testing_support::WorldTest;

// Points at the running fixture's calls vector and is null outside a fixture. Components are built
// by the engine from a file, so they have no other way to reach the test; while it is null, Note
// drops the text.
std::vector<std::string>* journal = nullptr;

void Note(const std::string& text) {
    if (journal != nullptr) {
        journal->push_back(text);
    }
}

// What event calls in the files reach: one method per argument kind, and overloads.
class SceneFileTarget : public engine::Behaviour {
public:
    void Complete() { Note("Complete()"); }
    void Complete(float seconds) {
        // A stream prints 2.5 as "2.5", where std::to_string would give "2.500000". The expected
        // list relies on the short form.
        std::ostringstream text;
        text << "Complete(float " << seconds << ")";
        Note(text.str());
    }
    void SetFlag(bool value) { Note(std::string("SetFlag(") + (value ? "true" : "false") + ")"); }
    void SetCount(int value) { Note("SetCount(" + std::to_string(value) + ")"); }
    void SetLabel(const std::string& value) { Note("SetLabel(" + value + ")"); }
    // The cast drops the decimals, so for the argument 2 the two overloads differ only in the word
    // "float" or "int". That word is how the test learns which overload was picked.
    void Add(float value) { Note("Add(float " + std::to_string(static_cast<int>(value)) + ")"); }
    void Add(int value) { Note("Add(int " + std::to_string(value) + ")"); }
    // Point and Follow write "null" for an empty reference rather than dereferencing it, so an
    // unresolved argument shows up as a wrong journal entry and not as a crash.
    void Point(engine::Transform* at) { Note("Point(" + (at ? at->name() : "null") + ")"); }
    void Follow(Ref<GameObject> who) { Note("Follow(" + (who ? who->name() : "null") + ")"); }
};

// A plain struct and not a component. It is registered as a record, so a file can give a list of
// them, and its Marker shows that references nested inside list elements are resolved too.
struct SceneFileStep {
    std::string Label;
    int Count = 0;
    Ref<GameObject> Marker;
};

// A field of every kind a file can set.
class SceneFileHolder : public engine::Behaviour {
public:
    // Counts constructions and never goes down, so tests compare it before and after a load
    // instead of expecting a fixed value.
    SceneFileHolder() { ++made; }
    static inline int made = 0;

    bool Flag = false;
    int Count = 0;
    float Speed = 0.0f;
    std::string Title;
    // The default is one of the two registered choices, so a file that leaves Mood out still ends
    // with a permitted value.
    std::string Mood = "Calm";
    Vec3 Offset{0.0f};
    std::vector<std::string> Names;
    std::vector<SceneFileStep> Steps;
    Ref<GameObject> Other;
    // Set to an explicit null in the valid file, while the second step's Marker is simply left
    // out. Both must end as empty references.
    Ref<GameObject> Spare;
    // The file gives only an object path for Anchor and Target. The type inside the Ref decides
    // what is stored: the object's Transform here, its SceneFileTarget component in the next
    // field.
    Ref<engine::Transform> Anchor;
    Ref<SceneFileTarget> Target;
    engine::EventList OnDone;
};

// The lambda runs once while the program's globals are initialised, before gtest runs a test body.
// Its result exists so that the registration has a variable to hang on, which the first test
// asserts.
const bool kRegistered = [] {
    using Target = SceneFileTarget;
    // The registered names are the strings that files use for "type", "component" and "method", so
    // renaming one here breaks the scene texts below and the error messages expected from them.
    engine::RegisterType<Target, engine::Behaviour>(
        "SceneFileTarget", [](engine::TypeBuilder<Target>& t) {
            // Complete and Add are overloaded, so the address of either is ambiguous until the
            // static_cast names one signature. The overloads share one registered name, and the
            // argument in the file selects between them.
            t.Method("Complete", static_cast<void (Target::*)()>(&Target::Complete))
                .Method("Complete", static_cast<void (Target::*)(float)>(&Target::Complete))
                .Method("SetFlag", &Target::SetFlag)
                .Method("SetCount", &Target::SetCount)
                .Method("SetLabel", &Target::SetLabel)
                .Method("Add", static_cast<void (Target::*)(float)>(&Target::Add))
                .Method("Add", static_cast<void (Target::*)(int)>(&Target::Add))
                .Method("Point", &Target::Point)
                .Method("Follow", &Target::Follow);
        });
    engine::RegisterRecord<SceneFileStep>("SceneFileStep",
                                          [](engine::TypeBuilder<SceneFileStep>& t) {
                                              t.Field("Label", &SceneFileStep::Label)
                                                  .Field("Count", &SceneFileStep::Count)
                                                  .Field("Marker", &SceneFileStep::Marker);
                                          });
    engine::RegisterType<SceneFileHolder, engine::Behaviour>(
        "SceneFileHolder", [](engine::TypeBuilder<SceneFileHolder>& t) {
            // Choices applies to the field registered just before it, here Mood, so it has to stay
            // directly behind that line. With it, "Grumpy" is refused although it is a perfectly
            // good string.
            t.Field("Flag", &SceneFileHolder::Flag)
                .Field("Count", &SceneFileHolder::Count)
                .Field("Speed", &SceneFileHolder::Speed)
                .Field("Title", &SceneFileHolder::Title)
                .Field("Mood", &SceneFileHolder::Mood)
                .Choices({"Calm", "Merry"})
                .Field("Offset", &SceneFileHolder::Offset)
                .Field("Names", &SceneFileHolder::Names)
                .Field("Steps", &SceneFileHolder::Steps)
                .Field("Other", &SceneFileHolder::Other)
                .Field("Spare", &SceneFileHolder::Spare)
                .Field("Anchor", &SceneFileHolder::Anchor)
                .Field("Target", &SceneFileHolder::Target)
                .Field("OnDone", &SceneFileHolder::OnDone);
        });
    return true;
}();

// Root's component refers to "Target" and "Hidden", which come later in the file, and to its own
// descendants, so paths can only be resolved with the whole file known. The last event entry has
// no "component" and therefore calls SetActive on the game object itself. "Add" is given 2 and not
// 2.0, which makes the int overload the right one.
const char* const kValidScene = R"({"objects": [
  {"name": "Root", "tag": "Player", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0],
   "scale": [2, 2, 2],
   "components": [{"type": "SceneFileHolder", "Flag": true, "Count": 7, "Speed": 1.5,
     "Title": "hello", "Offset": [0.5, 0, -1], "Names": ["a", "b"],
     "Steps": [{"Label": "first", "Count": 1, "Marker": "Root/Arm/Hand"},
               {"Label": "second", "Count": 2}],
     "Other": "Target", "Spare": null, "Anchor": "Root/Arm", "Target": "Target",
     "OnDone": [
       {"target": "Target", "component": "SceneFileTarget", "method": "Complete"},
       {"target": "Target", "component": "SceneFileTarget", "method": "Complete", "argument": 2.5},
       {"target": "Target", "component": "SceneFileTarget", "method": "SetFlag", "argument": true},
       {"target": "Target", "component": "SceneFileTarget", "method": "SetCount", "argument": 4},
       {"target": "Target", "component": "SceneFileTarget", "method": "SetLabel",
        "argument": "done"},
       {"target": "Target", "component": "SceneFileTarget", "method": "Add", "argument": 2},
       {"target": "Target", "component": "SceneFileTarget", "method": "Point",
        "argument": "Root/Arm"},
       {"target": "Target", "component": "SceneFileTarget", "method": "Follow",
        "argument": "Root/Arm/Hand"},
       {"target": "Hidden", "method": "SetActive", "argument": true}]}],
   "children": [{"name": "Arm", "position": [0, 0, 1],
                 "children": [{"name": "Hand", "layer": 3, "active": false}]}]},
  {"name": "Target", "components": [{"type": "SceneFileTarget", "enabled": false}]},
  {"name": "Hidden", "active": false}
]})";

class SceneFileTest : public WorldTest {
protected:
    // content and calls are members and so already exist when this body runs. The world is given
    // the temporary folder as its content root, the one into which Load writes.
    SceneFileTest() {
        journal = &calls;
        MakeWorld(content.path());
    }
    // calls is destroyed before the base class is, so the pointer is cleared first. A component
    // that reports during the base class's teardown then finds null and not a dead vector.
    ~SceneFileTest() override { journal = nullptr; }

    // Loads a scene file through the scene manager, as the game does.
    void Load(const std::string& name, const std::string& text) {
        // The name serves twice: LoadScene("Valid") looks for scenes/Valid.json under the content
        // root. The file has to be written before the load is asked for.
        content.Write("scenes/" + name + ".json", text);
        world().Scenes().LoadScene(name);
        // A load takes effect with the next frame, so without this step the scene would not be
        // there yet when Load returns.
        Step();
    }

    TempFolder content;
    std::vector<std::string> calls;
};

TEST_F(SceneFileTest, ValidFileBuildsEveryObjectFieldAndReference) {
    ASSERT_TRUE(kRegistered);
    Load("Valid", kValidScene);
    // The streamed text is evaluated only when the assertion fails. The log then holds at least
    // one entry, so front() has something to return.
    ASSERT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << log->Texts().front();
    engine::Scene* scene = world().Scenes().GetSceneByName("Valid");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(world().Scenes().ActiveScene(), scene);

    GameObject* root = scene->FindPath("Root");
    GameObject* arm = scene->FindPath("Root/Arm");
    GameObject* hand = scene->FindPath("Root/Arm/Hand");
    GameObject* target = scene->FindPath("Target");
    GameObject* hidden = scene->FindPath("Hidden");
    ASSERT_TRUE(root && arm && hand && target && hidden);
    // Arm and Hand are children, so only Root, Target and Hidden count as roots.
    EXPECT_EQ(scene->Roots().size(), 3u);

    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(hand->layer(), 3);
    // Arm's entry has no tag, so this checks the default.
    EXPECT_EQ(arm->tag(), "Untagged");
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(hand->transform().parent(), &arm->transform());
    EXPECT_EQ(root->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(root->transform().localScale(), Vec3(2));
    // The file's rotation is in degrees. Turning 90 about the y axis takes the forward direction
    // from (0, 0, 1) to (1, 0, 0); the tolerance absorbs the rounding of the trigonometry.
    const Vec3 forward = root->transform().forward();
    EXPECT_NEAR(forward.x, 1, 1e-5f);
    EXPECT_NEAR(forward.z, 0, 1e-5f);
    EXPECT_EQ(arm->transform().localPosition(), Vec3(0, 0, 1));

    auto* holder = root->GetComponent<SceneFileHolder>();
    auto* targetComponent = target->GetComponent<SceneFileTarget>();
    // Both pointers are dereferenced below, so a missing component has to stop the test here.
    ASSERT_TRUE(holder && targetComponent);
    EXPECT_TRUE(holder->enabled());
    EXPECT_FALSE(targetComponent->enabled());
    EXPECT_TRUE(holder->Flag);
    EXPECT_EQ(holder->Count, 7);
    EXPECT_FLOAT_EQ(holder->Speed, 1.5f);
    EXPECT_EQ(holder->Title, "hello");
    EXPECT_EQ(holder->Offset, Vec3(0.5f, 0, -1));
    EXPECT_EQ(holder->Names, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(holder->Steps.size(), 2u);
    EXPECT_EQ(holder->Steps[0].Label, "first");
    EXPECT_EQ(holder->Steps[0].Count, 1);
    EXPECT_EQ(holder->Steps[0].Marker.Get(), hand);
    EXPECT_EQ(holder->Steps[1].Label, "second");
    EXPECT_FALSE(holder->Steps[1].Marker);
    EXPECT_EQ(holder->Other.Get(), target);
    EXPECT_FALSE(holder->Spare);
    EXPECT_EQ(holder->Anchor.Get(), &arm->transform());
    // The component is disabled in the file, and the reference resolves to it all the same.
    EXPECT_EQ(holder->Target.Get(), targetComponent);

    // The target component is disabled, yet its methods are expected to run: an event call does
    // not depend on the enabled flag.
    holder->OnDone.Invoke();
    // Eight entries for nine calls, in file order. The ninth is SetActive on Hidden, which writes
    // nothing to the journal and is checked through activeSelf instead.
    const std::vector<std::string> expected = {
        "Complete()",     "Complete(float 2.5)", "SetFlag(true)", "SetCount(4)",
        "SetLabel(done)", "Add(int 2)",          "Point(Arm)",    "Follow(Hand)"};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(hidden->activeSelf()) << "the call on the game object ran";
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

// A scene whose first object holds a SceneFileHolder with `fields` (each starting with a comma)
// and which has the objects `extra` (each starting with a comma) after a plain one.
std::string Holding(const std::string& fields, const std::string& extra = "") {
    // The fields are pasted into a component object that is still open. Text may therefore close
    // it and start another: the UnknownType case passes a closing brace, a comma and a new opening
    // brace, which produces a second component and so the pointer /objects/0/components/1/type.
    return R"({"objects": [{"name": "Holder", "components": [{"type": "SceneFileHolder")" + fields +
           R"(}]}, {"name": "Plain"}, {"name": "T", "components": [{"type": "SceneFileTarget"}]})" +
           extra + "]}";
}

std::string Calling(const std::string& method, const std::string& argument) {
    // The argument is raw JSON and is pasted unchanged, so a string must bring its own quotes:
    // "four" with quotes is a string, 1 is a number. An empty argument leaves the key out
    // altogether, which differs from passing null.
    return Holding(R"(, "OnDone": [{"target": "T", "component": "SceneFileTarget", "method": ")" +
                   method + "\"" + (argument.empty() ? "" : ", \"argument\": " + argument) + "}]");
}

TEST_F(SceneFileTest, BrokenFileIsRejectedWholeWithTheFilePointerAndExpectation) {
    // The name doubles as the scene name and so as the file name, which means it must be unique
    // and usable as both.
    struct Case {
        const char* name;
        std::string text;
        std::string pointer;  // empty: the message has no pointer
        std::string expectation;
    };
    // Holding puts its component first on the first object, so most pointers start with this
    // prefix. Array positions count from zero: the 3 in ["a", 3] is at /Names/1.
    const std::string h = "/objects/0/components/0";
    // A case breaks one thing, since the test demands exactly one error. The two large integers
    // fail differently if narrowed carelessly: 4294967296 is 2^32 and would wrap to 0 in 32 bits,
    // while 18446744073709551615 is 2^64 - 1 and does not even fit a signed 64-bit value. The
    // ambiguous cases use two siblings called Twin, once among the roots and once below a parent.
    const std::vector<Case> cases = {
        {"InvalidJson", R"({"objects": [{"name": "A",)", "", "not valid JSON"},
        {"StringForInt", Holding(R"(, "Count": "seven")"), h + "/Count",
         "expected an integer, found a string"},
        {"IntegerOutOfRange", Holding(R"(, "Count": 4294967296)"), h + "/Count",
         "expected an integer in the range of int"},
        {"HugeIntegerOutOfRange", Holding(R"(, "Count": 18446744073709551615)"), h + "/Count",
         "expected an integer in the range of int"},
        {"TextNotAmongTheChoices", Holding(R"(, "Mood": "Grumpy")"), h + "/Mood",
         R"(expected one of "Calm", "Merry" for Mood, found "Grumpy")"},
        {"NumberForString", Holding(R"(, "Names": ["a", 3])"), h + "/Names/1",
         "expected a string, found an integer"},
        {"WrongRecordField", Holding(R"(, "Steps": [{"Label": "x"}, {"Label": false}])"),
         h + "/Steps/1/Label", "expected a string, found true or false"},
        {"DeepWrongType",
         R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "C",
            "components": [{"type": "SceneFileHolder", "Flag": 1}]}]}]})",
         "/objects/0/children/1/components/0/Flag", "expected true or false, found an integer"},
        {"UnknownType", Holding(R"(}, {"type": "NoSuchComponent")"), "/objects/0/components/1/type",
         "unknown component type 'NoSuchComponent'"},
        {"UnknownField", Holding(R"(, "Colour": 1)"), h + "/Colour",
         "'Colour' is not a field of SceneFileHolder"},
        {"MissingPath", Holding(R"(, "Other": "Holder/Nowhere")"), h + "/Other",
         "no object at path 'Holder/Nowhere'"},
        {"MissingPathInARecord", Holding(R"(, "Steps": [{"Marker": "Gone"}])"),
         h + "/Steps/0/Marker", "no object at path 'Gone'"},
        {"ComponentMissingOnTarget", Holding(R"(, "Target": "Plain")"), h + "/Target",
         "the object 'Plain' has no SceneFileTarget component"},
        {"EventTargetWithoutComponent",
         Holding(R"(, "OnDone": [{"target": "Plain", "component": "SceneFileTarget",
                                  "method": "Complete"}])"),
         h + "/OnDone/0/target", "the object 'Plain' has no SceneFileTarget component"},
        {"UnknownMethod", Calling("Explode", ""), h + "/OnDone/0/method",
         "'Explode' is not a designer-callable method of SceneFileTarget"},
        {"StringForIntArgument", Calling("SetCount", R"("four")"), h + "/OnDone/0/argument",
         "expected an integer, found a string"},
        {"NumberForBoolArgument", Calling("SetFlag", "1"), h + "/OnDone/0/argument",
         "'SetFlag' takes true or false, found an integer"},
        {"ArgumentForNoArgument", Calling("Complete", "true"), h + "/OnDone/0/argument",
         "'Complete' takes no argument"},
        {"NumberForObjectArgument", Calling("Point", "3"), h + "/OnDone/0/argument",
         "expected a path to Transform or null, found an integer"},
        {"AmbiguousPath",
         Holding(R"(, "Other": "Twin")", R"(, {"name": "Twin"}, {"name": "Twin"})"), h + "/Other",
         "the path 'Twin' names more than one object"},
        {"AmbiguousChildPath",
         Holding(R"(, "Anchor": "Plain2/Twin")",
                 R"(, {"name": "Plain2", "children": [{"name": "Twin"}, {"name": "Twin"}]})"),
         h + "/Anchor", "the path 'Plain2/Twin' names more than one object"},
    };
    // A good scene is loaded first, so that there is something to lose. The loads below use the
    // default mode, which would replace it if a broken file got through.
    Load("Base", Holding(""));
    ASSERT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << log->Texts().front();
    engine::Scene* base = world().Scenes().ActiveScene();
    ASSERT_NE(base, nullptr);
    const size_t baseObjects = base->Objects().size();

    for (const Case& c : cases) {
        log->Clear();
        // Read anew for each case, because loading Base has already constructed a holder.
        const int madeBefore = SceneFileHolder::made;
        Load(c.name, c.text);
        const std::string file = world().Scenes().ScenePath(c.name).string();
        const std::string expected =
            file + ": " + (c.pointer.empty() ? "" : c.pointer + ": ") + c.expectation;
        const std::vector<std::string> errors = log->Texts(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        // Searches for the expected text anywhere in the entry, so the log may put more around it.
        EXPECT_NE(errors[0].find(expected), std::string::npos)
            << c.name << "\n  logged:   " << errors[0] << "\n  expected: " << expected;
        // Compares the pointer itself: the same scene must still be loaded, not a rebuilt one of
        // the same name.
        EXPECT_EQ(world().Scenes().LoadedScenes(), std::vector<engine::Scene*>{base}) << c.name;
        EXPECT_EQ(world().Scenes().ActiveScene(), base) << c.name;
        EXPECT_EQ(base->Objects().size(), baseObjects) << c.name;
        EXPECT_EQ(SceneFileHolder::made, madeBefore) << c.name << ": nothing may be made";

        // The parser gives the same message to tools that call it directly.
        const auto parsed = engine::ParseScene(c.text, "direct.json");
        ASSERT_FALSE(parsed.Ok()) << c.name;
        // rfind with position 0 can match only at the start, so this tests that the message begins
        // with the given source name.
        EXPECT_EQ(parsed.Error().rfind("direct.json: ", 0), 0u) << c.name;
    }
}

}  // namespace
