/*
 * Checks that loading in small slices gives the same result as loading in one go, at two levels.
 * The fixture loads one level both with and without a unit limit per frame and compares the hook
 * journal and a text description of the objects. The last test needs no world: it reads files
 * piece by piece with SceneFileReading and compares the outcome, errors included, with
 * ReadSceneFile. The expected values are taken from the unsliced run and not written out, so a
 * change to the level text needs no new lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LoadBudget.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::LoadBudget;
using engine::Ref;
using testing_support::TempFolder;
using testing_support::WorldTest;

// Set only while the fixture lives. The last test has no fixture and no world, and leaves it null.
std::vector<std::string>* journal = nullptr;

// Notes "<object>.<hook>" for each lifecycle hook, and in Awake the object its reference
// names: references must be in place before anything wakes.
class SliceProbe : public engine::Behaviour {
public:
    void Awake() override { Note("Awake>" + (Buddy ? Buddy->name() : std::string("none"))); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    Ref<GameObject> Buddy;

private:
    void Note(const std::string& hook) {
        if (journal != nullptr) {
            journal->push_back(name() + "." + hook);
        }
    }
};

// Buddy must be registered as a field, or the level text that sets it would be refused.
const bool kRegistered = engine::RegisterType<SliceProbe, engine::Behaviour>(
    "SliceProbe", [](engine::TypeBuilder<SliceProbe>& t) { t.Field("Buddy", &SliceProbe::Buddy); });

// Nested objects, an inactive branch, a disabled component and references across roots.
const char* const kLevelFile = R"({"objects": [
  {"name": "Yard", "components": [{"type": "SliceProbe", "Buddy": "Shed/Door"}], "children": [
    {"name": "Tree", "components": [{"type": "SliceProbe"}]},
    {"name": "Pond", "active": false, "components": [{"type": "SliceProbe"}], "children": [
      {"name": "Duck", "components": [{"type": "SliceProbe", "Buddy": "Yard"}]}]},
    {"name": "Fence", "components": [{"type": "SliceProbe", "enabled": false}]}]},
  {"name": "Shed", "children": [
    {"name": "Door", "components": [{"type": "SliceProbe", "Buddy": "Yard/Tree"}]},
    {"name": "Roof", "layer": 3, "tag": "Top", "position": [1, 2, 3]}]},
  {"name": "Gate", "components": [{"type": "SliceProbe"}, {"type": "SliceProbe"}]}
]})";

// Everything a scene file decides about an object, one line per object in creation order.
std::vector<std::string> Describe(const engine::Scene& scene) {
    std::vector<std::string> lines;
    for (const GameObject* object : scene.Objects()) {
        const engine::Transform* parent = object->transform().parent();
        // The two digits after "active" are activeSelf and activeInHierarchy. Duck is active
        // itself but sits under the inactive Pond, so it reads "active 10", while Pond reads
        // "active 00". The parent's name is included, so an object attached in the wrong place
        // changes the line.
        std::string line = object->name() + " under " +
                           (parent != nullptr ? parent->gameObject().name() : "-") + " active " +
                           std::to_string(object->activeSelf()) +
                           std::to_string(object->activeInHierarchy()) + " layer " +
                           std::to_string(object->layer()) + " tag " + object->tag() + " at " +
                           std::to_string(object->transform().position().y);
        for (const auto& component : object->components()) {
            // Other components are skipped, and each probe adds its own part: Gate carries two and
            // gets " probe>none" twice, and the disabled one on Fence ends in " off".
            if (const auto* probe = dynamic_cast<const SliceProbe*>(component.get())) {
                line += " probe>" + (probe->Buddy ? probe->Buddy->name() : std::string("none")) +
                        (probe->enabled() ? "" : " off");
            }
        }
        lines.push_back(line);
    }
    return lines;
}

class SlicedSceneLoadTest : public WorldTest {
protected:
    // No world is made here, because each test makes its own, and some make two from the same
    // folder.
    SlicedSceneLoadTest() {
        journal = &calls;
        content.Write("scenes/Level.json", kLevelFile);
    }
    ~SlicedSceneLoadTest() override { journal = nullptr; }

    // Loads "Level" in a fresh world, in slices of `units` when given, and returns the frames it
    // took until the scene was in place.
    int Load(std::optional<int> units) {
        // Starts from a fresh world each time, so nothing from an earlier load can affect the
        // frame count or the hooks. Scene pointers from the world before must not be used after
        // this.
        MakeWorld(content.path());
        if (units) {
            world().System<LoadBudget>().SetSliced(true);
            world().System<LoadBudget>().SetLimits({*units, 0.0});
        }
        world().Scenes().LoadScene("Level");
        // Waits for the outstanding reads, so the frame count does not hang on how fast the file
        // is read.
        world().Scenes().FinishPendingReads();
        int frames = 0;
        // The cap turns a load that never finishes into a failed check in the caller, where it
        // would otherwise hang the test run.
        while (world().Scenes().GetSceneByName("Level") == nullptr && frames < 1000) {
            Step();
            ++frames;
            if (units) {
                // A frame may overshoot its limit, but only by its last piece. With 2 units,
                // pieces of 1 and 5 are fine: 6 spent less the largest 5 is 1, below 2. Three
                // pieces of 1 are not: 3 less 1 is 2, so the third began with nothing left.
                LoadBudget& budget = world().System<LoadBudget>();
                // No piece starts once the frame's units are spent.
                EXPECT_LT(budget.SpentThisFrame() - budget.LargestPieceThisFrame(), *units)
                    << "frame " << frames;
                // The frame that puts the scene in place also wakes it, so the journal is checked
                // only for the frames before. This needs calls to be empty when Load begins.
                if (world().Scenes().GetSceneByName("Level") == nullptr) {
                    EXPECT_TRUE(calls.empty()) << "nothing wakes before the scene is in place";
                }
            }
        }
        return frames;
    }

    TempFolder content;
    std::vector<std::string> calls;
};

TEST_F(SlicedSceneLoadTest, MakesTheSceneOverSeveralFramesAndWakesItAsALoadInOneGoDoes) {
    ASSERT_TRUE(kRegistered);
    // Without a unit count the budget keeps its defaults, and the whole scene is expected in a
    // single frame. This run supplies the reference values.
    ASSERT_EQ(Load(std::nullopt), 1);
    const std::vector<std::string> wholeCalls = calls;
    // Copied as text, because the second Load replaces the world and these objects with it.
    const std::vector<std::string> wholeObjects =
        Describe(*world().Scenes().GetSceneByName("Level"));
    // Two empty journals would compare equal and prove nothing.
    ASSERT_FALSE(wholeCalls.empty());

    calls.clear();
    const int frames = Load(2);
    EXPECT_GT(frames, 10) << "two units a frame for ten objects, their components and flags";
    const engine::Scene* level = world().Scenes().GetSceneByName("Level");
    ASSERT_NE(level, nullptr);
    // Order counts as well as content: slicing may spread out the making of objects but must not
    // change the sequence in which their hooks run.
    EXPECT_EQ(calls, wholeCalls);
    EXPECT_EQ(Describe(*level), wholeObjects);
    EXPECT_EQ(world().Scenes().ActiveScene(), level);
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

TEST_F(SlicedSceneLoadTest, SceneBeingMadeIsNeitherLoadedNorFoundAndGoesWithAnUnload) {
    MakeWorld(content.path());
    world().System<LoadBudget>().SetSliced(true);
    world().System<LoadBudget>().SetLimits({1, 0.0});
    world().CreateScene("Before").CreateObject("Old");
    // Read after "Before" was created, since creating a scene moves the version itself.
    const std::uint64_t version = world().Scenes().SceneSetVersion();
    const std::shared_ptr<engine::AsyncOperation> operation =
        world().Scenes().LoadSceneAsync("Level", engine::LoadSceneMode::Additive);
    // Five frames at one unit each are too few for this level, so the load is caught halfway:
    // progress has begun, but neither the scene count, the version nor a search gives the
    // unfinished scene away.
    Step(5);
    EXPECT_FALSE(operation->isDone());
    EXPECT_GT(operation->progress(), 0.0f);
    EXPECT_EQ(world().Scenes().SceneSetVersion(), version);
    EXPECT_EQ(world().Scenes().sceneCount(), 1);
    EXPECT_EQ(world().FindFirst<SliceProbe>(), nullptr);

    // Ending the world mid-load destroys what was made without waking it (ASan checks the rest).
    MakeWorld(content.path());
    // The journal pointer is still set, so a probe woken by the teardown would have left an entry
    // here.
    EXPECT_TRUE(calls.empty());
}

// The pieces give what one read of the whole file gives, the message of a broken file included.
TEST(SceneFileReading, GivesWhatReadSceneFileGivesForEveryLayout) {
    ASSERT_TRUE(kRegistered);
    // The layouts aim at what splitting a file into top-level objects can get wrong: odd
    // whitespace, braces, brackets and escaped quotes inside a string, keys before or after
    // "objects", a trailing comma, a missing end, text after the end, and very deep nesting.
    // Others need the whole file to judge, such as a Buddy that names an object in a later entry,
    // or one whose path fits two roots.
    const std::vector<std::string> texts = {
        kLevelFile,
        "{\"objects\": []}",
        " \n\t{ \"objects\" :\r\n[ {\"name\": \"A\"} ,{\"name\":\"B\"}\n] }\n ",
        R"({"objects": [{"name": "Brace } and ] in a \"name\" ["}]})",
        R"({"objects": [{"name": "A", "components": [{"type": "SliceProbe", "Buddy": "B"}]}]})",
        R"({"objects": [{"name": "A"}, {"name": "A"}, {"name": "B", "components": [{"type": "SliceProbe", "Buddy": "A"}]}]})",
        R"({"objects": [{"name": "A", "layer": 40}]})",
        R"({"objects": [{"name": "A"},]})",
        R"({"objects": [{"name": "A"}], "extra": 1})",
        R"({"extra": 1, "objects": [{"name": "A"}]})",
        R"({"objects": [{"name": "A"})",
        R"({"objects": [{"name": "A"}]} trailing)",
        R"({"objects": [7]})",
        R"({"objects": {}})",
        "",
        "\xEF\xBB\xBF{\"objects\": [{\"name\": \"A\"}]}",
        "{\"objects\": [{\"name\": \"A\", \"components\": [" + std::string(600, '[') +
            std::string(600, ']') + "]}]}",
    };
    TempFolder folder;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::filesystem::path file =
            folder.Write("case" + std::to_string(i) + ".json", texts[i]);
        // Both readers get the same file, so a path in their messages cannot be the cause of a
        // difference.
        const engine::Result<engine::SceneData> whole = engine::ReadSceneFile(file);
        engine::SceneFileReading reading(file, {});
        int pieces = 0;
        while (!reading.Done()) {
            // A step must report at least one unit of work until the reading is done. A step that
            // cost nothing would let a caller with a budget go on without limit.
            EXPECT_GE(reading.Step(), 1);
            ++pieces;
        }
        // Stepping a finished reading does no work and reports 0.
        EXPECT_EQ(reading.Step(), 0);
        const engine::Result<engine::SceneData> sliced = reading.Take();
        // On a mismatch the message shows the error of whichever side failed.
        ASSERT_EQ(sliced.Ok(), whole.Ok())
            << "case " << i << ": " << (whole.Ok() ? sliced.Error() : whole.Error());
        if (!whole.Ok()) {
            EXPECT_EQ(sliced.Error(), whole.Error()) << "case " << i;
            // A failed result has no value, so there is nothing further to compare.
            continue;
        }
        EXPECT_EQ(sliced.Value().source, whole.Value().source);
        // Has to stop the test on a mismatch, as the loop below uses one index for both lists.
        ASSERT_EQ(sliced.Value().roots.size(), whole.Value().roots.size()) << "case " << i;
        for (size_t r = 0; r < whole.Value().roots.size(); ++r) {
            EXPECT_EQ(sliced.Value().roots[r].name, whole.Value().roots[r].name);
            EXPECT_EQ(sliced.Value().roots[r].children.size(),
                      whole.Value().roots[r].children.size());
            EXPECT_EQ(sliced.Value().roots[r].components.size(),
                      whole.Value().roots[r].components.size());
        }
        if (whole.Value().roots.size() > 1) {
            // Guards against a reading that takes the whole file in one piece, which would pass
            // the comparisons above without slicing anything.
            EXPECT_GT(pieces, 3) << "case " << i << ": one piece a top-level object";
        }
    }
}

}  // namespace
