/*
 * Checks that a running world can be examined and changed through the inspector system: its object
 * tree, component fields, log, frame times and cutscene directors. Each test fills the fixture's
 * world, asks the inspector for a listing and compares it with the live objects. Edits go in as
 * text, addressed by a component index from an earlier listing, and the component itself is then
 * read to see what landed. Scrubbing acts directly on a director, so its effect is read from the
 * bound object's transform.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/cutscene/Director.h"
#include "engine/tools/Inspector.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::WorldTest;

class Tunable final : public engine::Behaviour {
public:
    bool flag = false;
    int count = 3;
    float speed = 1.5f;
    std::string label = "hi";
    engine::Vec3 offset{1, 2, 3};
};
// Initialising this constant runs the registration before the tests start. The strings are the
// names under which the tests read and set the fields.
const bool kRegistered = engine::RegisterType<Tunable, engine::Behaviour>(
    "InspectorTunable", [](engine::TypeBuilder<Tunable>& t) {
        t.Field("flag", &Tunable::flag)
            .Field("count", &Tunable::count)
            .Field("speed", &Tunable::speed)
            .Field("label", &Tunable::label)
            .Field("offset", &Tunable::offset);
    });

class InspectorTest : public WorldTest {
protected:
    engine::Inspector& inspector() { return world().System<engine::Inspector>(); }
};

TEST_F(InspectorTest, HierarchyListsObjectsDepthFirstWithTheirState) {
    engine::GameObject& root = world().CreateObject("Root");
    engine::GameObject& child = world().CreateObject("Child");
    child.transform().SetParent(&root.transform());
    // An inactive object stays in the listing and is only marked as such, so three nodes are
    // expected.
    world().CreateObject("Other").SetActive(false);
    const auto nodes = inspector().Hierarchy();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].name, "Root");
    EXPECT_EQ(nodes[1].name, "Child");
    EXPECT_EQ(nodes[1].depth, 1);
    EXPECT_FALSE(nodes[2].active);
}

TEST_F(InspectorTest, FieldsReadAndEditThroughTheRegistry) {
    engine::GameObject& object = world().CreateObject("Thing");
    auto& tunable = object.AddComponent<Tunable>();
    const auto rows = inspector().Fields(object);
    auto row = [&rows](const std::string& field) {
        return *std::find_if(rows.begin(), rows.end(),
                             [&field](const auto& r) { return r.field == field; });
    };
    EXPECT_EQ(row("count").value, "3");
    EXPECT_EQ(row("speed").value, "1.5");
    EXPECT_EQ(row("offset").value, "(1, 2, 3)");
    EXPECT_FALSE(row("offset").editable);
    // Taken from the listing, so the edits do not assume where Tunable sits among the object's
    // components.
    const int index = row("count").component;

    struct Edit {
        const char* field;
        const char* text;
        bool accepted;
    };
    // The order matters: "12x" and "yes" come after good values for the same fields, so the final
    // checks also prove that a refused edit leaves the old value, with count still 12.
    for (const Edit& e :
         {Edit{"flag", "true", true}, Edit{"count", "12", true}, Edit{"speed", "0.25", true},
          Edit{"label", "bye", true}, Edit{"count", "12x", false}, Edit{"flag", "yes", false},
          Edit{"offset", "(0,0,0)", false}, Edit{"missing", "1", false},
          Edit{"enabled", "false", true}}) {
        const engine::Result<void> set = inspector().SetField(object, index, e.field, e.text);
        EXPECT_EQ(set.Ok(), e.accepted) << e.field << " = " << e.text;
        // A refusal must carry a message. Error() is read only when Ok() is false.
        EXPECT_EQ(!set.Ok() && !set.Error().empty(), !e.accepted) << e.field;
    }
    EXPECT_TRUE(tunable.flag);
    EXPECT_EQ(tunable.count, 12);
    EXPECT_EQ(tunable.speed, 0.25f);
    EXPECT_EQ(tunable.label, "bye");
    EXPECT_FALSE(tunable.enabled());
}

TEST_F(InspectorTest, KeepsTheRecentLogAndFrameTimes) {
    // Called for its effect alone: the system is in place before the warning and the frames it has
    // to record.
    inspector();
    engine::Log::Warning("careful");
    Step(3, 0.02f);
    const auto lines = inspector().LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "[warning] careful");
    ASSERT_EQ(inspector().FrameTimes().size(), 3u);
    EXPECT_FLOAT_EQ(inspector().FrameTimes().back(), 0.02f);
    for (int i = 0; i < 300; ++i) {
        world().Tick(0.01f);
    }
    // With the three steps above, 303 frames have run, yet the history stays at its fixed
    // capacity.
    EXPECT_EQ(inspector().FrameTimes().size(), engine::Inspector::kFrames);
}

TEST_F(InspectorTest, PicksDirectorsAndScrubsThemPaused) {
    engine::GameObject& cutscene = world().CreateObject("Cutscene");
    auto& director = cutscene.AddComponent<engine::Director>();
    engine::GameObject& hidden = world().CreateObject("Hidden");
    hidden.AddComponent<engine::Director>();
    hidden.SetActive(false);
    engine::GameObject& walker = world().CreateObject("Walker");
    director.SetTimelineAsset(
        engine::TimelineAsset::Parse(R"({"tracks": [{"name": "Walker", "kind": "animation",
            "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 4, "position": [0, 0, 8]}]}]})",
                                     "walk.json", "walk")
            .Value());
    director.SetBinding("Walker", &walker);
    const auto directors = inspector().Directors();
    // The director on the inactive object counts too.
    ASSERT_EQ(directors.size(), 2u);
    EXPECT_EQ(directors[0].Get(), &director);
    director.Play();
    // One second of a four-second move over 8 units gives z = 8 * 1 / 4 = 2. Scrubbing also stops
    // playback, otherwise the ten steps below would carry the walker on.
    engine::Inspector::Scrub(director, 1.0);
    EXPECT_FALSE(director.isPlaying());
    EXPECT_FLOAT_EQ(walker.transform().position().z, 2.0f);
    Step(10);
    EXPECT_FLOAT_EQ(walker.transform().position().z, 2.0f);
    // A time past the end is clamped to the last key, at 4 seconds.
    engine::Inspector::Scrub(director, 99.0);
    EXPECT_DOUBLE_EQ(director.time(), 4.0);
    EXPECT_FLOAT_EQ(walker.transform().position().z, 8.0f);
}

}  // namespace
