/*
 * Checks how an EventList raises its persistent calls and its listeners: their order, the choice
 * of a method by name and argument, and what happens when an entry fails, loses its target or
 * edits the list. EventProbe's methods write a line to a journal through Note, as do many of the
 * plain lambdas. The fixture points the journal at its own list of calls, so a test fills an
 * EventList, invokes it and compares that list with the lines it expects. Calls that cannot be
 * made show up in the error log instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::EventArgument;
using engine::EventList;
using engine::Ref;
using testing_support::WorldTest;

// Points at the running fixture's calls and is null between tests. Being global, it can be reached
// from lambdas that capture nothing.
std::vector<std::string>* journal = nullptr;

void Note(const std::string& text) {
    if (journal != nullptr) {
        journal->push_back(text);
    }
}

// A stream writes 2.5 as "2.5" and 2 as "2", where std::to_string would give "2.500000", so the
// expected lines stay short.
std::string Text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Designer-callable methods of every argument kind, with overloads by argument.
class EventProbe : public engine::Behaviour {
public:
    void Complete() { Note(name() + ".Complete()"); }
    void Complete(float seconds) { Note(name() + ".Complete(float " + Text(seconds) + ")"); }
    void SetFlag(bool value) { Note(name() + ".SetFlag(" + (value ? "true" : "false") + ")"); }
    void SetCount(int value) { Note(name() + ".SetCount(" + std::to_string(value) + ")"); }
    void SetLabel(const std::string& value) { Note(name() + ".SetLabel(" + value + ")"); }
    // The float overload is registered first: an int argument must still pick the int one.
    void Add(float value) { Note(name() + ".Add(float " + Text(value) + ")"); }
    void Add(int value) { Note(name() + ".Add(int " + std::to_string(value) + ")"); }
    // The text of the exception must turn up in the log line that the list writes for the failed
    // call.
    void Explode() { throw std::runtime_error("boom"); }
};

// Registration happens while the program's globals are initialised, before a test looks a method
// up by name. The result is kept so that a test can assert it.
const bool kRegistered = engine::RegisterType<EventProbe, engine::Behaviour>(
    "EventProbe", [](engine::TypeBuilder<EventProbe>& t) {
        // Complete and Add name two methods each, so the cast is needed to say which one is meant.
        // Both overloads are registered under one name, and the argument decides between them at
        // the call.
        t.Method("Complete", static_cast<void (EventProbe::*)()>(&EventProbe::Complete))
            .Method("Complete", static_cast<void (EventProbe::*)(float)>(&EventProbe::Complete))
            .Method("SetFlag", &EventProbe::SetFlag)
            .Method("SetCount", &EventProbe::SetCount)
            .Method("SetLabel", &EventProbe::SetLabel)
            .Method("Add", static_cast<void (EventProbe::*)(float)>(&EventProbe::Add))
            .Method("Add", static_cast<void (EventProbe::*)(int)>(&EventProbe::Add))
            .Method("Explode", &EventProbe::Explode);
    });

class EventListTest : public WorldTest {
protected:
    EventListTest()
        : probe(world().CreateObject("Probe").AddComponent<EventProbe>()),
          other(world().CreateObject("Other").AddComponent<EventProbe>()) {
        // Set after the probes exist and cleared in the destructor's body, which runs before calls
        // is destroyed, so Note cannot write to a list that is gone.
        journal = &calls;
    }
    ~EventListTest() override { journal = nullptr; }
    std::vector<std::string> calls;
    // The world owns both components. A test that destroys one keeps a reference to nothing, while
    // the Ref stored in the list can tell that its target has gone.
    EventProbe& probe;
    EventProbe& other;
};

// Listener 1 is added before anything else and is still heard after the three persistent calls:
// the two groups are kept apart, each in the order of adding. The second raise shows that raising
// uses nothing up.
TEST_F(EventListTest, RaisesPersistentCallsInOrderThenListenersInOrder) {
    ASSERT_TRUE(kRegistered);
    EventList list;
    list.AddListener([] { Note("listener 1"); });
    list.AddPersistent(Ref<engine::Object>(&probe), "SetCount", 1);
    list.AddPersistent([] { Note("plain callable"); });
    list.AddPersistent(Ref<engine::Object>(&other), "SetLabel", std::string("x"));
    list.AddListener([] { Note("listener 2"); });
    list.Invoke();
    list.Invoke();
    const std::vector<std::string> once = {"Probe.SetCount(1)", "plain callable",
                                           "Other.SetLabel(x)", "listener 1", "listener 2"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(calls, twice);
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

TEST_F(EventListTest, CallsByNameChooseTheOverloadThatFitsTheArgument) {
    struct Case {
        const char* method;
        EventArgument argument;
        const char* expected;
    };
    // An int falls back to a float parameter when there is no int overload, so Complete with 2
    // arrives as a float, while Add with 2 takes its int overload. An empty argument picks the
    // method without parameters.
    const std::vector<Case> cases = {
        {"SetFlag", true, "Probe.SetFlag(true)"},
        {"SetFlag", false, "Probe.SetFlag(false)"},
        {"SetCount", -3, "Probe.SetCount(-3)"},
        {"SetLabel", std::string("hello"), "Probe.SetLabel(hello)"},
        {"Complete", {}, "Probe.Complete()"},
        {"Complete", 2.5f, "Probe.Complete(float 2.5)"},
        {"Complete", 2, "Probe.Complete(float 2)"},
        {"Add", 2, "Probe.Add(int 2)"},
        {"Add", 2.5f, "Probe.Add(float 2.5)"},
    };
    for (const Case& c : cases) {
        calls.clear();
        EventList list;
        list.AddPersistent(Ref<engine::Object>(&probe), c.method, c.argument);
        list.Invoke();
        EXPECT_EQ(calls, std::vector<std::string>{c.expected}) << c.method;
    }
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

// EventProbe registers neither of these names: "enabled" comes from a base type and "SetActive"
// from the game object itself. They leave no line in the journal, so the test looks at the state
// they change.
TEST_F(EventListTest, EngineTypesAreCallableByNameOnObjectsAndInheritedByComponents) {
    EventList list;
    list.AddPersistent(Ref<engine::Object>(&probe), "enabled", false);
    list.AddPersistent(Ref<engine::Object>(&other.gameObject()), "SetActive", false);
    list.Invoke();
    EXPECT_FALSE(probe.enabled());
    EXPECT_FALSE(other.gameObject().activeSelf());
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

TEST_F(EventListTest, CallThatNoMethodTakesIsLoggedAndTheRestStillRun) {
    struct Case {
        const char* method;
        EventArgument argument;
    };
    // An unknown name, a string for an int, an int for a bool, a missing argument and a bool for a
    // float. Of the conversions tried in these tests, only int to float is made.
    const std::vector<Case> cases = {
        {"Vanish", {}},     {"SetCount", std::string("three")}, {"SetFlag", 1}, {"SetLabel", {}},
        {"Complete", true},
    };
    for (const Case& c : cases) {
        calls.clear();
        log->Clear();
        EventList list;
        list.AddPersistent(Ref<engine::Object>(&probe), c.method, c.argument);
        // This entry follows the one that cannot be called, so its line proves that the raise went
        // on.
        list.AddPersistent(Ref<engine::Object>(&other), "Complete");
        list.Invoke();
        EXPECT_EQ(calls, std::vector<std::string>{"Other.Complete()"}) << c.method;
        EXPECT_TRUE(log->Contains(std::string("EventProbe has no designer-callable method '") +
                                      c.method + "' taking this argument",
                                  engine::LogLevel::Error))
            << c.method;
    }
}

// The failing entry is added between working ones, and the journal must read the same in all the
// cases. The failing listener is reached later than the others, after both persistent calls but
// still before the last listener.
TEST_F(EventListTest, FailingEntryIsLoggedWithWhatItCalledAndTheRestStillRun) {
    struct Case {
        const char* what;
        std::function<void(EventList&)> addFailing;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"a method by name",
         [this](EventList& list) { list.AddPersistent(Ref<engine::Object>(&probe), "Explode"); },
         "Event call failed in EventProbe.Explode on 'Probe': boom"},
        {"a plain callable",
         [](EventList& list) { list.AddPersistent([] { throw std::runtime_error("boom"); }); },
         "Event call failed in a plain callable: boom"},
        {"a listener",
         [](EventList& list) { list.AddListener([] { throw std::runtime_error("boom"); }); },
         "Event call failed in a listener: boom"},
        {"a method reaching through an empty reference",
         [](EventList& list) {
             list.AddPersistent([] {
                 engine::Ref<EventProbe> empty;
                 // Calling through an empty Ref throws instead of crashing, which is why the list
                 // can log it like other exceptions. Only the start of the message is compared.
                 empty->Complete();
             });
         },
         "Event call failed in a plain callable: The reference to a"},
    };
    for (const Case& c : cases) {
        calls.clear();
        log->Clear();
        EventList list;
        list.AddPersistent(Ref<engine::Object>(&other), "Complete");
        c.addFailing(list);
        list.AddPersistent(Ref<engine::Object>(&other), "SetCount", 2);
        list.AddListener([] { Note("listener"); });
        // An exception from an entry must be caught within the raise and not reach the code that
        // raised the event.
        EXPECT_NO_THROW(list.Invoke()) << c.what;
        const std::vector<std::string> expected = {"Other.Complete()", "Other.SetCount(2)",
                                                   "listener"};
        EXPECT_EQ(calls, expected) << c.what;
        EXPECT_TRUE(log->Contains(c.logged, engine::LogLevel::Error)) << c.what;
    }
}

TEST_F(EventListTest, CallWhoseTargetWasDestroyedIsSkipped) {
    EventList list;
    // The first entry destroys the target of the third, in the middle of the raise.
    list.AddPersistent([this] { world().Destroy(other.gameObject()); });
    // In the first raise this call and SetCount run, while the one between them is skipped because
    // its target has just been destroyed. The target is therefore checked when its turn comes, not
    // when the raise begins.
    list.AddPersistent(Ref<engine::Object>(&probe), "Complete");
    list.AddPersistent(Ref<engine::Object>(&other), "Complete");
    list.AddPersistent(Ref<engine::Object>(&probe), "SetCount", 1);
    list.Invoke();
    world().Destroy(probe);
    list.Invoke();
    // Both lines come from the first raise; the second adds none, as the probe is gone by then. A
    // lost target is no error, so the log stays empty.
    EXPECT_EQ(calls, (std::vector<std::string>{"Probe.Complete()", "Probe.SetCount(1)"}));
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

TEST_F(EventListTest, RemovingListenersKeepsThePersistentCalls) {
    EventList list;
    list.AddPersistent([] { Note("persistent"); });
    const EventList::ListenerId first = list.AddListener([] { Note("first"); });
    list.AddListener([] { Note("second"); });
    // The id from AddListener picks out one listener, so "second" is still heard in the next
    // raise. Removing all listeners then leaves only the persistent call.
    list.RemoveListener(first);
    list.Invoke();
    list.RemoveAllListeners();
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"persistent", "second", "persistent"}));
    EXPECT_EQ(list.PersistentCalls().size(), 1u);
    EXPECT_EQ(list.ListenerCount(), 0u);
}

TEST_F(EventListTest, ListenerThatEditsTheListDuringARaiseLeavesThatRaiseAsItBegan) {
    EventList list;
    list.AddPersistent([] { Note("persistent"); });
    // The listener removes itself and then goes on using its captured list, so the raise has to
    // keep the callable alive until it returns.
    list.AddListener([&list] {
        Note("clearing");
        list.RemoveAllListeners();
        list.AddListener([] { Note("added while raising"); });
    });
    list.AddListener([] { Note("second"); });
    list.Invoke();
    // "second" is heard although it was removed before its turn, and the new listener is not: the
    // raise works through the listeners as they were at its start.
    EXPECT_EQ(calls, (std::vector<std::string>{"persistent", "clearing", "second"}));
    calls.clear();
    list.Invoke();
    // The edits count from the next raise on. The clearing listener is gone, so it does not run
    // again.
    EXPECT_EQ(calls, (std::vector<std::string>{"persistent", "added while raising"}));
}

}  // namespace
