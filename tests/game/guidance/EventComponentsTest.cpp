/*
 * Exercises small components that turn happenings in a scene, such as a body entering a volume, an
 * object being enabled, a delay running out or a button being invoked, into raised events. The
 * fixture builds volumes and walkers in code, and Noting ties a label to an event so that `calls`
 * records what was raised and in which order. Entering and leaving are noticed while the world
 * steps, so the tests move a walker with MoveTo, which also runs some frames, and compare `calls`
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/guidance/ButtonInvoker.h"
#include "game/guidance/DelayTriggerEvent.h"
#include "game/guidance/EventTriggers.h"
#include "game/guidance/EventTriggersDelay.h"
#include "game/guidance/LookAtTrigger.h"
#include "game/guidance/MakeChildEvent.h"
#include "game/guidance/TriggerChecker.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::Vec3;
using testing_support::Near;
using testing_support::WorldTest;

class EventComponents : public WorldTest {
protected:
    // A trigger box of edge 2 at `at`.
    engine::GameObject& Volume(const std::string& name, Vec3 at) {
        engine::GameObject& object = world().CreateObject(name);
        object.transform().SetPosition(at);
        auto& box = object.AddComponent<engine::BoxCollider>();
        // The box reaches 1 from its centre, and a walker's ball adds 0.4. A walker 5 away is well
        // outside, and one at the centre is inside.
        box.size = Vec3(2.0f);
        box.isTrigger = true;
        return object;
    }
    // A kinematic ball that code moves while the world steps.
    engine::GameObject& Walker(const std::string& tag, Vec3 at) {
        engine::GameObject& object = world().CreateObject(tag + " Walker");
        object.SetTag(tag);
        object.transform().SetPosition(at);
        object.AddComponent<engine::SphereCollider>().radius = 0.4f;
        // Kinematic, so that gravity and contacts leave the ball where MoveTo puts it.
        object.AddComponent<engine::Rigidbody>().isKinematic = true;
        return object;
    }
    // Jumps to the new place without touching anything in between, then runs 0.1 s for the enter
    // or exit to be raised.
    void MoveTo(engine::GameObject& walker, Vec3 at) {
        walker.transform().SetPosition(at);
        StepSeconds(0.1f);
    }
    void Noting(engine::EventList& list, std::string text) {
        list.AddPersistent([this, text] { calls.push_back(text); });
    }

    // Empty at the start of each test, because googletest builds a new fixture object for each;
    // within a test it grows until cleared.
    std::vector<std::string> calls;
};

TEST_F(EventComponents, TriggerCheckerAnswersThePlayerAlone) {
    auto& checker = Volume("Checker", {0, 0, 0}).AddComponent<game::TriggerChecker>();
    Noting(checker.OnEnter, "enter");
    Noting(checker.OnExit, "exit");
    engine::GameObject& npc = Walker("NPC", {5, 0, 0});
    engine::GameObject& player = Walker("Player", {-5, 0, 0});
    Step();
    // The NPC makes the same trip as the player will, in and out, so the empty list afterwards
    // shows that being the player is what counts.
    MoveTo(npc, {0, 0, 0});
    MoveTo(npc, {5, 0, 0});
    EXPECT_TRUE(calls.empty());
    MoveTo(player, {0, 0, 0});
    MoveTo(player, {-5, 0, 0});
    EXPECT_EQ(calls, (std::vector<std::string>{"enter", "exit"}));
    checker.Report();
    EXPECT_EQ(log->Count("Report"), 1);
}

TEST_F(EventComponents, MakeChildEventCarriesThePlayerAndDropsItAtTheRoot) {
    engine::GameObject& platform = Volume("Platform", {0, 0, 0});
    auto& carrier = platform.AddComponent<game::MakeChildEvent>();
    Noting(carrier.OnTriggerEnterEvent, "enter");
    Noting(carrier.OnTriggerExitEvent, "exit");
    engine::GameObject& player = Walker("Player", {0, 0, -5});
    engine::Transform& before = world().CreateObject("Before").transform();
    // Starting under a parent of its own lets the end of the test tell a move to the root from a
    // return to the earlier parent.
    player.transform().SetParent(&before, true);
    Step();

    MoveTo(player, {0, 0, 0.5f});
    EXPECT_EQ(player.transform().parent(), &platform.transform());
    EXPECT_TRUE(Near(player.transform().position(), {0, 0, 0.5f}, 1e-5f)) << "placement kept";
    // No frame runs between this move and the check, so the shift of 0.3 reaches the player
    // through the parent link alone.
    platform.transform().SetPosition({0.3f, 0, 0});
    EXPECT_TRUE(Near(player.transform().position(), {0.3f, 0, 0.5f}, 1e-5f)) << "rides along";

    MoveTo(player, {0, 0, -5});
    EXPECT_EQ(player.transform().parent(), nullptr) << "to the root, not back to its parent";
    EXPECT_TRUE(Near(player.transform().position(), {0, 0, -5}, 1e-5f));
    EXPECT_EQ(calls, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(EventComponents, LookAtTriggerTurnsItsLookersOnceTowardsTheComer) {
    engine::GameObject& zone = Volume("Zone", {0, 0, 0});
    auto& looks = zone.AddComponent<game::LookAtTrigger>();
    engine::Transform& a = world().CreateObject("A").transform();
    engine::Transform& b = world().CreateObject("B").transform();
    a.SetPosition({-3, 0, 0});
    // From here the comer will lie towards (-1, 0, -1), the opposite of the expected heading. A
    // turn measured from the looker's own place would therefore fail the check.
    b.SetPosition({3, 2, 3});
    looks.Looker = {&a, &b};
    Noting(looks.OnTriggerEnterEvent, "enter");
    engine::GameObject& player = Walker("Player", {5, 3, 5});
    Step();
    MoveTo(player, {0.5f, 0.9f, 0.5f});
    // Heading from the zone's centre, up and down left out, the same for both lookers.
    for (const engine::Transform* looker : {&a, &b}) {
        // From the centre at (0, 0, 0) to (0.5, 0.9, 0.5), height dropped, leaves (0.5, 0, 0.5),
        // which is (0.7071, 0, 0.7071) at unit length.
        EXPECT_TRUE(Near(looker->forward(), {0.7071f, 0, 0.7071f}, 1e-3f));
    }
    EXPECT_EQ(calls, std::vector<std::string>{"enter"});
    // Still within the box, so this is no new entry. A looker that tracked the player would now
    // turn to negative x.
    MoveTo(player, {-0.5f, 0.9f, 0.5f});
    EXPECT_TRUE(Near(a.forward(), {0.7071f, 0, 0.7071f}, 1e-3f)) << "no tracking inside";
}

TEST_F(EventComponents, EventTriggersFollowItsLifecycle) {
    engine::GameObject& object = world().CreateObject("Object");
    // Inactive before the component is added, so that awake, enable and start wait until the
    // listeners are in place.
    object.SetActive(false);
    auto& events = object.AddComponent<game::EventTriggers>();
    Noting(events.OnAwakeEvent, "awake");
    Noting(events.OnEnableEvent, "enable");
    Noting(events.OnStartEvent, "start");
    Noting(events.OnDisableEvents, "disable");
    Step();
    EXPECT_TRUE(calls.empty());
    object.SetActive(true);
    Step();
    // Off and on again with no frame between still gives a disable and an enable, but no second
    // awake or start.
    object.SetActive(false);
    object.SetActive(true);
    // Disabling the component alone raises the same event as deactivating its object.
    events.SetEnabled(false);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"awake", "enable", "start", "disable", "enable",
                                               "disable"}));
}

TEST_F(EventComponents, EventTriggersDelayRaisesAfterEachEnablingUnlessCutShort) {
    engine::GameObject& object = world().CreateObject("Object");
    object.SetActive(false);
    auto& delayed = object.AddComponent<game::EventTriggersDelay>();
    delayed.EnableDelay = 1.0f;
    Noting(delayed.OnEnableEvent, "later");
    object.SetActive(true);
    // The checks at 0.9 s and 1.1 s enclose the delay of 1 s.
    StepSeconds(0.9f);
    EXPECT_TRUE(calls.empty());
    StepSeconds(0.2f);
    EXPECT_EQ(calls.size(), 1u);

    object.SetActive(false);
    object.SetActive(true);
    // Half the delay passes before the object goes inactive; the second that follows runs well
    // past the moment the event was due.
    StepSeconds(0.5f);
    object.SetActive(false);
    StepSeconds(1.0f);
    EXPECT_EQ(calls.size(), 1u) << "deactivated before its time";
    object.SetActive(true);
    StepSeconds(1.1f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(EventComponents, DelayTriggerEventCountsDownOnItsLabelThenRaises) {
    engine::GameObject& object = world().CreateObject("Delay");
    auto& delay = object.AddComponent<game::DelayTriggerEvent>();
    engine::Text& label = world().CreateObject("Label").AddComponent<engine::Text>();
    // Hidden at first, so a visible label in the loop below is the countdown's doing.
    label.gameObject().SetActive(false);
    delay.TimerText = &label;
    Noting(delay.Events, "go");
    Step();

    // 3 s in frames of 1/10 s: what the label shows each frame, in runs. The first step down is
    // taken at once, by the frame before (1/60 s), so "3" shows for a frame less than half a
    // second and "0" for the last half second and more.
    delay.TriggerEvent(3.0f);
    std::vector<std::pair<std::string, int>> shown;
    // 40 frames are 4 s, so a countdown that never raises its event ends in a failed check and not
    // in an endless loop.
    for (int frame = 0; frame < 40 && calls.empty(); ++frame) {
        Step(1, 0.1f);
        // The frame that raises the event has also hidden the label, so it adds to no run.
        if (!label.gameObject().activeSelf()) {
            continue;
        }
        // Frames with the same text in a row share one entry: {"2", 10} stands for "2" shown over
        // ten frames, or 1 s.
        if (shown.empty() || shown.back().first != label.text) {
            shown.emplace_back(label.text, 0);
        }
        ++shown.back().second;
    }
    // The runs add up to 30 frames of 0.1 s, the whole 3 s.
    EXPECT_EQ(shown,
              (std::vector<std::pair<std::string, int>>{{"3", 4}, {"2", 10}, {"1", 10}, {"0", 6}}));
    EXPECT_EQ(calls, std::vector<std::string>{"go"});
    EXPECT_FALSE(label.gameObject().activeSelf());

    // No time: at once, the label never shown.
    calls.clear();
    // No step follows, so the event has to be raised inside this call.
    delay.TriggerEvent(0.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"go"});
    EXPECT_FALSE(label.gameObject().activeSelf());

    // Two calls, two delays; without a label a plain wait.
    calls.clear();
    delay.TimerText = nullptr;
    // The two calls, 0.5 s apart, fall due at 1.0 s and 1.5 s; the counts are taken at 1.1 s and
    // 1.6 s. A second call that restarted the first would leave nothing raised at 1.1 s.
    delay.TriggerEvent(1.0f);
    StepSeconds(0.5f);
    delay.TriggerEvent(1.0f);
    StepSeconds(0.6f);
    EXPECT_EQ(calls.size(), 1u);
    StepSeconds(0.5f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(EventComponents, ButtonInvokerPressesAHiddenOrInertButton) {
    auto& button = world().CreateObject("Button").AddComponent<engine::Button>();
    Noting(button.onClick, "persistent");
    button.onClick.AddListener([this] { calls.emplace_back("listener"); });
    button.interactable = false;
    button.gameObject().SetActive(false);
    auto& invoker = world().CreateObject("Invoker").AddComponent<game::ButtonInvoker>();
    invoker.Button = &button;
    Step();
    // Click refuses such a button and raises nothing, so both entries below come from the invoker.
    EXPECT_FALSE(button.Click());
    invoker.OnClickInvokeButtton();
    EXPECT_EQ(calls, (std::vector<std::string>{"persistent", "listener"}));
}

}  // namespace
