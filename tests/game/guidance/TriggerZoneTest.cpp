/*
 * Checks trigger zones, and the one-press button handler they can assign, by moving kinematic
 * bodies in and out of trigger boxes and comparing the order of the resulting calls. Event lists
 * add short texts to the fixture's calls, either through lambdas or, in the scene-file test,
 * through a probe component that reaches the same vector by a global pointer. A zone raises its
 * main list and then its conditional one; the main list may run AssignEvents, which shows a button
 * and attaches the handler. A scene has to be loaded before anything walks, and several tests
 * clear calls between phases to compare one phase at a time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/guidance/ButtonEventsAssign.h"
#include "game/guidance/ConditionalTriggerEvents.h"
#include "game/guidance/TriggerEvents.h"
#include "tests/support/GameplayScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec3;
using game::ButtonEventsAssign;
using game::ConditionalTriggerEvents;
using game::TriggerEvents;
using testing_support::GameplayScene;
using testing_support::TempFolder;
using testing_support::WorldTest;

// Points at the calls of the running fixture. A probe built from a scene file is handed no pointer
// to the test, so it needs this global to reach the list.
std::vector<std::string>* journal = nullptr;

// Scene files write to the journal through its Note(text).
class TriggerZoneProbe final : public engine::Behaviour {
public:
    // Needs a living TriggerZone fixture, since journal is null outside one.
    void Note(const std::string& text) { journal->push_back(text); }
};

// Runs during static initialisation, so the type is known before a test loads a scene. The two
// strings are the names that the scene file uses for the component and its method.
const bool kRegistered = engine::RegisterType<TriggerZoneProbe, engine::Behaviour>(
    "TriggerZoneProbe",
    [](engine::TypeBuilder<TriggerZoneProbe>& t) { t.Method("Note", &TriggerZoneProbe::Note); });

// Zones are trigger boxes of edge 2 on the X axis; walkers are kinematic balls that code moves
// along it while the world steps, so every enter and exit comes from the physics world.
class TriggerZone : public WorldTest {
protected:
    // The destructor clears the pointer again because calls goes away with the fixture.
    TriggerZone() { journal = &calls; }
    ~TriggerZone() override { journal = nullptr; }

    // A zone with a TriggerEvents whose four lists note "enter", "enter conditional", "exit" and
    // "exit conditional".
    TriggerEvents& Zone(engine::Scene& scene, const std::string& name, float x) {
        engine::GameObject& object = scene.CreateObject(name);
        object.transform().SetPosition(Vec3(x, 0, 0));
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.size = Vec3(2.0f);
        box.isTrigger = true;
        auto& zone = object.AddComponent<TriggerEvents>();
        Noting(zone.OnTriggerEnterEvent, "enter");
        Noting(zone.OnTriggerExitEvent, "exit");
        // The conditional lists live on objects of their own without a collider, so a note from
        // one of them shows that the zone raised it.
        auto& enter = scene.CreateObject(name + " Enter").AddComponent<ConditionalTriggerEvents>();
        auto& exit = scene.CreateObject(name + " Exit").AddComponent<ConditionalTriggerEvents>();
        Noting(enter.OnTriggerEvent, "enter conditional");
        Noting(exit.OnTriggerEvent, "exit conditional");
        zone.AddOnEnterConditionalEvent(&enter);
        zone.AddOnExitConditionalEvent(&exit);
        return zone;
    }
    // With a radius of 0.4 and a zone reaching 1 from its centre, a walker overlaps the zone when
    // their centres are less than 1.4 apart on X. At -0.5 or 0.5 it is inside a zone at 0; at -5
    // or 5 it is well outside.
    static engine::GameObject& Walker(engine::Scene& scene, const std::string& tag, float x) {
        engine::GameObject& object = scene.CreateObject(tag + " Walker");
        object.SetTag(tag);
        object.transform().SetPosition(Vec3(x, 0, 0));
        object.AddComponent<engine::SphereCollider>().radius = 0.4f;
        object.AddComponent<engine::Rigidbody>().isKinematic = true;
        return object;
    }
    // Jumps straight to x without passing the points between, then gives physics 0.1 s to find the
    // overlaps that began or ended. A walk through a zone therefore needs a stop inside it: going
    // from 5 to 15 in one call would skip a zone at 10.
    void WalkTo(engine::GameObject& walker, float x) {
        walker.transform().SetPosition(Vec3(x, 0, 0));
        StepSeconds(0.1f);
    }
    // The text is copied into the lambda, which stays in the event list after this call has
    // returned.
    void Noting(engine::EventList& list, std::string text) {
        list.AddPersistent([this, text] { calls.push_back(text); });
    }
    // By the time this returns the scene has been built, so pointers that a builder fills through
    // captured references are ready for use.
    void Load(const std::string& name, std::function<void(engine::Scene&)> build) {
        world().Scenes().RegisterScene(name, std::move(build));
        world().Scenes().LoadScene(name);
        Step();
    }
    // The gameplay frame (game manager, player, HUD with its action button) and `build`'s extras.
    void OpenGameplay(std::function<void(engine::Scene&)> build) {
        Load("Game Play", [this, build](engine::Scene& scene) {
            gameplay.Build(scene, {0});
            // A kinematic player stays where WalkTo puts it instead of falling or being pushed
            // between steps.
            gameplay.body->isKinematic = true;
            build(scene);
        });
    }
    // Usable once OpenGameplay() has built the frame that gameplay refers to.
    engine::Button& ActionButton() const { return *gameplay.ui->ActionButton; }

    std::vector<std::string> calls;
    GameplayScene gameplay;
};

// Two times {"enter", "enter conditional"} gives enter, enter conditional, enter, enter
// conditional: the pair repeats as a whole for a second matching tag, rather than both main calls
// coming first. Zero times gives an empty list, the expectation for a walker that is ignored.
std::vector<std::string> Repeated(int times, const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (int i = 0; i < times; ++i) {
        out.insert(out.end(), texts.begin(), texts.end());
    }
    return out;
}

TEST_F(TriggerZone, EachMatchingTagRaisesTheMainListThenTheConditionalOnEntryAndExit) {
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> tags;  // none: the default
        std::string walkerTag;
        int raises;
    };
    // The number of raises follows the matching entries in TriggerTags, which is why a tag listed
    // twice raises both lists twice for a single entry.
    const std::vector<Case> cases = {
        {"default tags, the player", std::nullopt, "Player", 1},
        {"default tags, another tag", std::nullopt, "NPC", 0},
        {"the second of two tags", std::vector<std::string>{"Player", "NPC"}, "NPC", 1},
        {"a tag listed twice", std::vector<std::string>{"Player", "Player"}, "Player", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case keeps the zone and walker of the case before from adding calls.
        MakeWorld();
        calls.clear();
        engine::GameObject* walker = nullptr;
        // No game manager in this scene: leaving must not depend on one.
        Load("Zone", [&](engine::Scene& scene) {
            TriggerEvents& zone = Zone(scene, "Zone", 0.0f);
            if (c.tags) {
                zone.TriggerTags = *c.tags;
            }
            walker = &Walker(scene, c.walkerTag, -5.0f);
        });
        WalkTo(*walker, -0.5f);
        // Still inside the zone, so this move must not count as a second entry.
        WalkTo(*walker, 0.5f);
        StepSeconds(0.5f);
        EXPECT_EQ(calls, Repeated(c.raises, {"enter", "enter conditional"}))
            << "entered once, however long it stays";
        calls.clear();
        WalkTo(*walker, 5.0f);
        EXPECT_EQ(calls, Repeated(c.raises, {"exit", "exit conditional"}));
        EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << log->Texts().front();
    }
}

TEST_F(TriggerZone, AnyLeaverHidesTheActionButtonOnlyATaggedOneHidesTheZonesOwnButton) {
    engine::GameObject* npc = nullptr;
    engine::Button* zoneButton = nullptr;
    OpenGameplay([&](engine::Scene& scene) {
        TriggerEvents& zone = Zone(scene, "Zone", 10.0f);
        // A button of the zone's own, apart from the action button, to tell the two hidings
        // apart.
        zoneButton = &scene.CreateObject("Zone Button").AddComponent<engine::Button>();
        zone.gameObject().AddComponent<ButtonEventsAssign>().Button = zoneButton;
        npc = &Walker(scene, "NPC", 5.0f);
    });
    // Nothing in this scene runs AssignEvents on entry, so the buttons are shown by hand;
    // otherwise finding them hidden afterwards would prove nothing.
    auto showBoth = [&] {
        ActionButton().gameObject().SetActive(true);
        zoneButton->gameObject().SetActive(true);
    };

    // The NPC tag isn't in the default list, so the empty calls show that neither entry nor exit
    // was raised, while the action button is hidden all the same.
    showBoth();
    WalkTo(*npc, 10.0f);
    WalkTo(*npc, 15.0f);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(ActionButton().gameObject().activeSelf()) << "any leaver hides the action button";
    EXPECT_TRUE(zoneButton->gameObject().activeSelf());

    WalkTo(*gameplay.player, 10.0f);
    // Shown after the entry, so that the exit is what has to hide them.
    showBoth();
    WalkTo(*gameplay.player, 15.0f);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"enter", "enter conditional", "exit", "exit conditional"}));
    EXPECT_FALSE(ActionButton().gameObject().activeSelf());
    EXPECT_FALSE(zoneButton->gameObject().activeSelf());
}

// One assignment is good for one press: the handler runs the click list, then the conditional,
// hides the button and detaches itself. Entering again runs AssignEvents, which attaches it anew.
TEST_F(TriggerZone, APressActsOnceUntilThePlayerEntersTheZoneAgain) {
    ButtonEventsAssign* assign = nullptr;
    OpenGameplay([&](engine::Scene& scene) {
        TriggerEvents& zone = Zone(scene, "Zone", 10.0f);
        assign = &zone.gameObject().AddComponent<ButtonEventsAssign>();
        // As a designer wires it: by name, through the type registry.
        zone.OnTriggerEnterEvent.AddPersistent(engine::Ref<engine::Object>(assign), "AssignEvents");
        Noting(assign->OnButtonClick, "click");
        auto& afterClick =
            scene.CreateObject("Click Conditions").AddComponent<ConditionalTriggerEvents>();
        Noting(afterClick.OnTriggerEvent, "click conditional");
        assign->AddConditionalEvent(&afterClick);
    });
    ASSERT_FALSE(ActionButton().gameObject().activeSelf()) << "the HUD starts with it hidden";

    WalkTo(*gameplay.player, 10.0f);
    EXPECT_EQ(assign->Button.Get(), &ActionButton()) << "an empty Button takes the HUD's";
    EXPECT_TRUE(ActionButton().gameObject().activeSelf());
    // Drops the notes of the entry, leaving the press to be compared alone.
    calls.clear();
    EXPECT_TRUE(ActionButton().Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"click", "click conditional"}));
    EXPECT_FALSE(ActionButton().gameObject().activeSelf());
    // The first press hid the button, and a hidden button refuses the click.
    EXPECT_FALSE(ActionButton().Click());

    // Even shown again by other means, the button no longer runs the zone.
    ActionButton().gameObject().SetActive(true);
    // The click itself succeeds this time, but calls stays at two entries because the handler went
    // with the first press.
    EXPECT_TRUE(ActionButton().Click());
    EXPECT_EQ(calls.size(), 2u);

    WalkTo(*gameplay.player, 15.0f);
    WalkTo(*gameplay.player, 10.0f);
    calls.clear();
    // Removed after the zone has assigned its handler, yet the press below no longer raises it:
    // the conditional is looked up at the moment of the press, not fixed at assignment.
    assign->RemoveConditionalEvent();
    EXPECT_TRUE(ActionButton().Click());
    EXPECT_EQ(calls, std::vector<std::string>{"click"});
}

TEST_F(TriggerZone, AssigningTwoZonesInARowLeavesOnlyTheSecondsHandler) {
    ButtonEventsAssign* first = nullptr;
    ButtonEventsAssign* second = nullptr;
    OpenGameplay([&](engine::Scene& scene) {
        first = &scene.CreateObject("First").AddComponent<ButtonEventsAssign>();
        second = &scene.CreateObject("Second").AddComponent<ButtonEventsAssign>();
        Noting(first->OnButtonClick, "first");
        Noting(second->OnButtonClick, "second");
    });
    // Both take the HUD's button, as neither has one of its own. The second assignment replaces
    // the first listener rather than joining it; otherwise one press would act for both.
    first->AssignEvents();
    second->AssignEvents();
    EXPECT_EQ(ActionButton().onClick.ListenerCount(), 1u);
    EXPECT_TRUE(ActionButton().Click());
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    EXPECT_EQ(ActionButton().onClick.ListenerCount(), 0u);
}

TEST_F(TriggerZone, ASceneFileWiresAZoneByNames) {
    ASSERT_TRUE(kRegistered);
    TempFolder content;
    // Names also reach within one object: the zone's TriggerEvents refers to the
    // ButtonEventsAssign listed after it. The click list rewires the zone as it runs, taking its
    // enter conditional away and giving it "Left" as an exit conditional.
    content.Write("scenes/Zone.json", R"({"objects": [
  {"name": "Probe", "components": [{"type": "TriggerZoneProbe"}]},
  {"name": "Walker", "tag": "Visitor", "position": [-5, 0, 0],
   "components": [{"type": "SphereCollider", "radius": 0.4},
                  {"type": "Rigidbody", "isKinematic": true}]},
  {"name": "Zone Button", "active": false, "components": [{"type": "Button"}]},
  {"name": "Entered", "components": [{"type": "ConditionalTriggerEvents", "OnTriggerEvent": [
    {"target": "Probe", "component": "TriggerZoneProbe", "method": "Note",
     "argument": "enter conditional"}]}]},
  {"name": "Clicked", "components": [{"type": "ConditionalTriggerEvents", "OnTriggerEvent": [
    {"target": "Probe", "component": "TriggerZoneProbe", "method": "Note",
     "argument": "click conditional"}]}]},
  {"name": "Left", "components": [{"type": "ConditionalTriggerEvents", "OnTriggerEvent": [
    {"target": "Probe", "component": "TriggerZoneProbe", "method": "Note",
     "argument": "exit conditional"}]}]},
  {"name": "Zone", "components": [
    {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
    {"type": "TriggerEvents", "TriggerTags": ["Visitor"],
     "OnEnterConditionalEvents": "Entered",
     "OnTriggerEnterEvent": [
       {"target": "Probe", "component": "TriggerZoneProbe", "method": "Note", "argument": "enter"},
       {"target": "Zone", "component": "ButtonEventsAssign", "method": "AssignEvents"}],
     "OnTriggerExitEvent": [
       {"target": "Probe", "component": "TriggerZoneProbe", "method": "Note", "argument": "exit"}]},
    {"type": "ButtonEventsAssign", "Button": "Zone Button", "ConditionalEvents": "Clicked",
     "OnButtonClick": [
       {"target": "Probe", "component": "TriggerZoneProbe", "method": "Note", "argument": "click"},
       {"target": "Zone", "component": "TriggerEvents", "method": "RemoveOnEnterConditionalEvent"},
       {"target": "Zone", "component": "TriggerEvents", "method": "AddOnExitConditionalEvent",
        "argument": "Left"}]}]}
]})");
    // The new world takes the temporary folder as its content, so the file has to be written
    // first. LoadScene then finds the scene there without a registered builder.
    MakeWorld(content.path());
    world().Scenes().LoadScene("Zone");
    Step();
    // Stops on a load error, before the lookups below dereference objects that the file should
    // have created.
    ASSERT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << log->Texts().front();
    engine::Scene& scene = *world().Scenes().GetSceneByName("Zone");
    engine::GameObject& walker = *scene.FindPath("Walker");
    auto& zoneButton = *scene.FindPath("Zone Button")->GetComponent<engine::Button>();

    WalkTo(walker, 0.0f);
    EXPECT_TRUE(zoneButton.Click());
    WalkTo(walker, 5.0f);
    WalkTo(walker, 0.0f);
    // The first entry still has its conditional. The press notes click, swaps the zone's
    // conditionals and then raises its own, so the exit gains a conditional and the second entry
    // is left with enter alone.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"enter", "enter conditional", "click", "click conditional",
                                        "exit", "exit conditional", "enter"}));
    EXPECT_TRUE(zoneButton.gameObject().activeSelf()) << "shown again by the second entry";
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << log->Texts().front();
}

}  // namespace
