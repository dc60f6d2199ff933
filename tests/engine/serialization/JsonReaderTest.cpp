/*
 * Checks that scenes, assets and animator controllers, which are all read from JSON, refuse bad
 * input alike: same wording, same kind of path to the faulty value. Small adapters turn each
 * parser into a function from text to error, so one table can drive the three of them. Further
 * tests go through real files, where pipes, folders and oversized files must be turned away before
 * their content is read. The asset cases depend on a small asset type that is registered when the
 * program starts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/SceneFile.h"
#include "engine/serialization/JsonReader.h"
#include "tests/support/AllocationMeter.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::TempFolder;

class ReaderTestAsset final : public engine::Asset {
public:
    float speed = 0.0f;
    int count = 0;
};

// The constant exists for its initializer, which registers the type during static initialization,
// before the tests run. Without it the texts with "type": "ReaderTestAsset" would name an
// unregistered type, and the asset cases would not get as far as the fields they are about.
const bool kRegistered = engine::RegisterType<ReaderTestAsset, engine::Asset>(
    "ReaderTestAsset", [](engine::TypeBuilder<ReaderTestAsset>& t) {
        t.Field("speed", &ReaderTestAsset::speed).Field("count", &ReaderTestAsset::count);
    });

// The error each reader gives for a text, or "(read)" when it accepts it.
template <class T>
std::string ErrorOf(const engine::Result<T>& result) {
    return result ? std::string("(read)") : result.Error();
}

std::string SceneError(const std::string& text) {
    // The name passed here is what the expected messages start with; the text comes from memory
    // and no such file is opened.
    return ErrorOf(engine::ParseScene(text, "file.json"));
}
std::string AssetError(const std::string& text) {
    return ErrorOf(engine::ParseAsset(text, "file.json"));
}
std::string ControllerError(const std::string& text) {
    return ErrorOf(engine::AnimatorController::Parse(text, "file.json", "Test"));
}

std::string Repeat(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

// Objects each holding the next as its only child, `depth` levels in all.
std::string NestedObjects(int depth) {
    // The innermost object is written without children, hence depth - 1 repeats on either side. A
    // depth of 2 gives one object with one child, and a depth of 1 a single object. Each further
    // level adds two levels of JSON, an array and an object.
    return R"({"objects": [)" + Repeat(R"({"name": "A", "children": [)", depth - 1) +
           R"({"name": "A"})" + Repeat("]}", depth - 1) + "]}";
}

// A state whose motion is blends each holding the next, `depth` levels in all.
std::string NestedBlends(int depth) {
    // Each blend adds three levels of JSON: its own object, its children array and the child that
    // holds the next motion. The innermost motion is the clip "C", which is declared above it
    // along with the parameter "F" that the blends use.
    return R"({"parameters": {"F": {"type": "float"}}, "clips": {"C": {"length": 1}},
        "layers": [{"defaultState": "S", "states": {"S": {"motion": )" +
           Repeat(R"({"blend": "F", "children": [{"threshold": 0, "motion": )", depth) + R"("C")" +
           Repeat("}]}", depth) + "}}}]}";
}

TEST(JsonReader, EveryReaderRefusesTheSameMistakeWithTheSameMessageAndPlace) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> read;
        std::string text;
        std::string expected;  // the whole message, or its start
    };
    // These two texts are left open on purpose: a case appends the value under test and the
    // closing braces, one for the asset and three for the clip.
    const std::string asset = R"({"type": "ReaderTestAsset", )";
    const std::string clip = R"({"layers": [{}], "clips": {"A": {"length": )";
    const std::string pointer = "/objects/0/position/1";
    // Two depth limits meet here. With the outermost object as level 1, /objects/0 is at level 3
    // and each /children/0 adds 2. Of 129 objects the last is at level 259, so the limit of 128
    // objects refuses it. With 8000 objects the path has 255 children, level 513, although object
    // 129 comes earlier in the text: the nesting check runs before the objects are read. Likewise
    // /speed is level 2 and 511 more arrays make 513; its brackets are never closed, yet depth is
    // the fault reported.
    const std::vector<Case> cases = {
        {"SceneBeyondDouble", SceneError,
         R"({"objects": [{"name": "A", "position": [0, 1e400, 0]}]})",
         "file.json: " + pointer + ": the number 1e400 is beyond the range of a double"},
        {"AssetBeyondDouble", AssetError, asset + R"("speed": -1e400})",
         "file.json: /speed: the number -1e400 is beyond the range of a double"},
        {"ControllerBeyondDouble", ControllerError, clip + "1e400}}}",
         "file.json: /clips/A/length: the number 1e400 is beyond the range of a double"},
        {"IntegerBeyondDouble", AssetError, asset + R"("count": 1)" + std::string(400, '0') + "}",
         "file.json: /count: the number 1" + std::string(400, '0') +
             " is beyond the range of a double"},

        {"SceneBeyondFloat", SceneError,
         R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})",
         "file.json: " + pointer + ": expected a finite number in the range of float, found 1e+39"},
        {"AssetBeyondFloat", AssetError, asset + R"("speed": 1e39})",
         "file.json: /speed: expected a finite number in the range of float, found 1e+39"},
        {"ControllerBeyondFloat", ControllerError, clip + "1e39}}}",
         "file.json: /clips/A/length: expected a finite number in the range of float, found 1e+39"},

        {"SceneFloatForInt", SceneError, R"({"objects": [{"name": "A", "layer": 1.5}]})",
         "file.json: /objects/0/layer: expected an integer, found a number with a fraction"},
        {"AssetBeyondInt", AssetError, asset + R"("count": 3000000000})",
         "file.json: /count: expected an integer in the range of int, found 3000000000"},
        {"ControllerBeyondInt", ControllerError,
         R"({"parameters": {"I": {"type": "int", "default": -3000000000}}, "layers": [{}]})",
         "file.json: /parameters/I/default: expected an integer in the range of int, found "
         "-3000000000"},

        {"SceneNotJson", SceneError, "{\"objects\": [", "file.json: not valid JSON: "},
        {"ControllerNotJson", ControllerError, "[1, 2", "file.json: not valid JSON: "},
        {"AssetNestedTooDeep", AssetError, asset + R"("speed": )" + Repeat("[", 100000),
         "file.json: /speed" + Repeat("/0", 511) +
             ": arrays and objects nested deeper than 512 levels"},
        {"SceneObjectsTooDeep", SceneError, NestedObjects(129),
         "file.json: /objects/0" + Repeat("/children/0", 128) +
             ": objects nested deeper than 128 levels"},
        {"SceneObjectsFarTooDeep", SceneError, NestedObjects(8000),
         "file.json: /objects/0" + Repeat("/children/0", 255) +
             ": arrays and objects nested deeper than 512 levels"},
        {"ControllerBlendsTooDeep", ControllerError, NestedBlends(65),
         "file.json: /layers/0/states/S/motion" + Repeat("/children/0/motion", 64) +
             ": blends nested deeper than 64 levels"},
        {"ControllerBlendsFarTooDeep", ControllerError, NestedBlends(10000),
         "file.json: /layers/0/states/S/motion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = c.read(c.text);
        // Cutting the error to the expected length lets a case give the whole message or its
        // start. A text that is accepted yields "(read)" and fails here too.
        EXPECT_EQ(error.substr(0, c.expected.size()), c.expected);
    }
    // What the readers accept at the edges of the limits.
    EXPECT_EQ(SceneError(NestedObjects(128)), "(read)");
    EXPECT_EQ(ControllerError(NestedBlends(64)), "(read)");
    // -3.4e38 is just inside the range of float, whose lowest value is about -3.403e38, and
    // -2147483648 is the lowest int.
    EXPECT_EQ(AssetError(asset + R"("speed": -3.4e38, "count": -2147483648})"), "(read)");
}

TEST(JsonReader, OnlyRegularFilesAreReadAndOthersAreRefusedWithoutWaiting) {
    TempFolder folder;
    const std::filesystem::path pipe = folder.path() / "Pipe.json";
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
    // reader that opened it the plain way would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(folder.path() / "Folder.json");
    for (const std::string name : {"Pipe", "Folder"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = folder.path() / (name + ".json");
        const std::string refused = path.string() + ": not a regular file";
        EXPECT_EQ(ErrorOf(engine::ReadSceneFile(path)).rfind(refused, 0), 0u);
        EXPECT_EQ(ErrorOf(engine::AnimatorController::Load(path)).rfind(refused, 0), 0u);
        // Check is given the folder and the bare name, yet its error must start with the full path
        // including ".json", just as the other two readers' errors do.
        const auto asset =
            engine::AssetCatalogue::Check(folder.path(), name, typeid(ReaderTestAsset));
        ASSERT_FALSE(asset.Ok());
        EXPECT_EQ(asset.Error().rfind(refused, 0), 0u);
    }
    const std::filesystem::path file = folder.Write("Good.json", R"({"objects": []})");
    std::vector<float> progress;
    const auto read = engine::ReadSceneFile(file, [&progress](float p) { progress.push_back(p); });
    EXPECT_EQ(ErrorOf(read), "(read)");
    // Even a file this small must report progress at least once and finish at exactly 1.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
}

TEST(JsonReader, AContentFileOverTheLimitIsRefusedBeforeItIsRead) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "Huge.json";
    testing_support::MakeStandIn(file, testing_support::StandIn::HugeFile);
    testing_support::AllocationMeter meter;
    // The function passed in returns 0 for whatever value it gets, so the refusal cannot come from
    // it. The file's 2147483648 bytes are 32 times the limit of 67108864 that the message names.
    const engine::Result<int> read =
        engine::ReadJsonFile<int>(file, [](const engine::JsonValue&) { return 0; });
    EXPECT_LT(meter.Peak(), 4096) << "nothing of the file is read";
    EXPECT_EQ(ErrorOf(read).rfind(file.string() + ": too large: 2147483648 bytes, more than the " +
                                      "67108864 bytes (64 MiB)",
                                  0),
              0u)
        << ErrorOf(read);
}

}  // namespace
