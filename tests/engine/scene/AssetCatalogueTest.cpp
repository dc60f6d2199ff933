/*
 * Checks how scene fields get their data assets by name, from files, from built-in factories or
 * from code. The probe types are registered during static initialisation; the fixture then writes
 * asset files into a temporary folder and makes a world on it. Most tests write a scene whose two
 * objects name one asset, load it, and look either at the asset both fields point to or at the
 * logged errors. The last test calls the catalogue directly, without a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::WorldTest;

// A data asset and a component that holds one, registered for these tests only.
class ProbeSettings final : public engine::Asset {
public:
    // The value tells where an asset came from: 1 is this default, 3 is set by code, 7 by the
    // built-in factory and 15 by the files.
    float speed = 1.0f;
    std::vector<engine::Vec3> points;
};

class OtherSettings final : public engine::Asset {};

class UsesProbe final : public engine::Behaviour {
public:
    engine::Ref<ProbeSettings> settings;
};

// Initialising this constant runs the registrations before the tests start. The && chain stops at
// the first one that yields false, so the later types would then be missing.
const bool kRegistered =
    engine::RegisterType<ProbeSettings, engine::Asset>(
        "TestProbeSettings",
        [](engine::TypeBuilder<ProbeSettings>& t) {
            t.Field("speed", &ProbeSettings::speed).Field("points", &ProbeSettings::points);
        }) &&
    engine::RegisterType<OtherSettings, engine::Asset>("TestOtherSettings") &&
    engine::RegisterType<UsesProbe, engine::Behaviour>(
        "TestUsesProbe",
        [](engine::TypeBuilder<UsesProbe>& t) { t.Field("settings", &UsesProbe::settings); }) &&
    engine::AssetCatalogue::RegisterBuiltIn(
        "BuiltInProbe", typeid(ProbeSettings),
        [] {
            auto made = std::make_unique<ProbeSettings>();
            made->speed = 7.0f;
            return std::unique_ptr<engine::Asset>(std::move(made));
        }) &&
    engine::AssetCatalogue::RegisterBuiltIn("BuiltInOther", typeid(OtherSettings),
                                            [] { return std::make_unique<OtherSettings>(); });

// Objects A and B name the same asset, so a test can compare their pointers. The name is pasted in
// without escaping and must not contain quotes or backslashes.
std::string SceneUsing(const std::string& asset) {
    return R"({"objects": [{"name": "A", "components": [{"type": "TestUsesProbe", "settings": ")" +
           asset + R"("}]}, {"name": "B", "components": [{"type": "TestUsesProbe", "settings": ")" +
           asset + R"("}]}]})";
}

class Assets : public WorldTest {
protected:
    Assets() {
        content.Write(
            "assets/Probe.json",
            R"({"type": "TestProbeSettings", "speed": 15, "points": [[0,0,0.1],[0,0,-0.1]]})");
        content.Write("assets/Other.json", R"({"type": "TestOtherSettings"})");
        // Shares its name with the built-in asset but has speed 15 instead of 7, so the loaded
        // speed shows which of the two was used.
        content.Write("assets/BuiltInProbe.json", R"({"type": "TestProbeSettings", "speed": 15})");
        content.Write("assets/Broken.json", R"({"type": "TestProbeSettings", "speed": "fast"})");
        MakeWorld(content.path());
    }
    // Tells whether a scene S is present after one Step, not whether this very load succeeded; an
    // S loaded earlier in the same world could also be found.
    bool LoadScene(const std::string& text) {
        content.Write("scenes/S.json", text);
        world().Scenes().LoadScene("S");
        Step();
        return world().Scenes().GetSceneByName("S") != nullptr;
    }
    testing_support::TempFolder content;
};

TEST_F(Assets, SceneFieldsShareTheAssetLoadedByName) {
    ASSERT_TRUE(LoadScene(SceneUsing("Probe")));
    engine::Scene& scene = *world().Scenes().GetSceneByName("S");
    ProbeSettings* a = scene.FindPath("A")->GetComponent<UsesProbe>()->settings.Get();
    ProbeSettings* b = scene.FindPath("B")->GetComponent<UsesProbe>()->settings.Get();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b) << "one asset, shared";
    EXPECT_EQ(a->speed, 15.0f);
    EXPECT_EQ(a->points.size(), 2u);
    EXPECT_EQ(a->name(), "Probe");
}

TEST_F(Assets, SceneNamingABadAssetIsRefusedWhole) {
    struct Case {
        const char* asset;
        const char* says;
    };
    // The last name would lead from the assets folder to the scene file that LoadScene has just
    // written, so the file exists and the name itself has to be refused.
    for (const Case& c : {Case{"Missing", "no asset 'Missing'"},
                          Case{"Other", "is a TestOtherSettings, not a TestProbeSettings"},
                          Case{"Broken", "Broken.json: /speed: expected a number"},
                          Case{"../scenes/S", "not a valid asset name"}}) {
        SCOPED_TRACE(c.asset);
        // Without this, messages from the previous case could satisfy the checks below.
        log->Clear();
        EXPECT_FALSE(LoadScene(SceneUsing(c.asset)));
        // The logged path points at the field in the scene: the first component of object 0, which
        // is A.
        EXPECT_TRUE(log->Contains("/objects/0/components/0/settings", engine::LogLevel::Error));
        EXPECT_TRUE(log->Contains(c.says, engine::LogLevel::Error));
    }
}

TEST_F(Assets, BuiltInAssetsAreNamedLikeFilesAndNoFileReplacesThem) {
    ASSERT_TRUE(LoadScene(SceneUsing("BuiltInProbe")));
    engine::Scene& scene = *world().Scenes().GetSceneByName("S");
    ProbeSettings* a = scene.FindPath("A")->GetComponent<UsesProbe>()->settings.Get();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, scene.FindPath("B")->GetComponent<UsesProbe>()->settings.Get());
    EXPECT_EQ(a->speed, 7.0f);
    EXPECT_EQ(a->name(), "BuiltInProbe");

    // The old world already holds an S, so a fresh one is needed for a false result to mean that
    // the scene was refused.
    MakeWorld(content.path());
    EXPECT_FALSE(LoadScene(SceneUsing("BuiltInOther")));
    EXPECT_TRUE(
        log->Contains("is a TestOtherSettings, not a TestProbeSettings", engine::LogLevel::Error));
}

TEST_F(Assets, CodeMayAddAssetsAndTheFirstOfANameStays) {
    auto& catalogue = world().System<engine::AssetCatalogue>();
    auto made = std::make_unique<ProbeSettings>();
    made->speed = 3.0f;
    engine::Asset& added = catalogue.Add("Made", std::move(made));
    // This second asset has the default speed 1, so the address and the speed 3 below both show
    // that the first one stayed.
    catalogue.Add("Made", std::make_unique<ProbeSettings>());
    EXPECT_EQ(catalogue.Load<ProbeSettings>("Made"), &added);
    EXPECT_EQ(catalogue.Load<ProbeSettings>("Made")->speed, 3.0f);
    EXPECT_EQ(catalogue.Load<OtherSettings>("Made"), nullptr);
}

}  // namespace
