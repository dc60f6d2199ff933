#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/LoadBudget.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/core/PlayerPrefsManager.h"
#include "tests/support/ShippedLevel.h"

namespace {

int ObjectsIn(const nlohmann::json& object) {
    int count = 1;
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array())) {
        count += ObjectsIn(child);
    }
    return count;
}

// The objects a scene's file made: the first ones it holds, as objects made later by the game
// (footprints, say) come after them.
int ObjectsOfFile(const std::string& scene) {
    std::ifstream file(std::filesystem::path(KORAVELLE_CONTENT_DIR) / "scenes" / (scene + ".json"));
    const nlohmann::json parsed = nlohmann::json::parse(file);
    int count = 0;
    for (const nlohmann::json& object : parsed["objects"]) {
        count += ObjectsIn(object);
    }
    return count;
}

// The loaded scenes in order, each object their files made by its path with its flags and
// component classes, in creation order.
std::vector<std::string> Describe(engine::World& world) {
    std::vector<std::string> lines;
    for (const engine::Scene* scene : world.Scenes().LoadedScenes()) {
        lines.push_back("scene " + scene->name());
        std::vector<engine::GameObject*> objects = scene->Objects();
        objects.resize(std::min(objects.size(), static_cast<size_t>(ObjectsOfFile(scene->name()))));
        for (const engine::GameObject* object : objects) {
            std::string path = object->name();
            for (const engine::Transform* t = object->transform().parent(); t != nullptr;
                 t = t->parent()) {
                path = t->gameObject().name() + "/" + path;
            }
            std::string line = path + (object->activeSelf() ? " on" : " off") +
                               (object->activeInHierarchy() ? " live" : "");
            for (const auto& component : object->components()) {
                const engine::TypeInfo* type = engine::TypeRegistry::Get().Of(*component);
                line += " " + (type != nullptr ? type->name : std::string("?"));
            }
            lines.push_back(line);
        }
    }
    return lines;
}

class SlicedLevelLoad : public testing_support::ShippedLevelTest {};

// The shipped level with its environment, loaded in slices of 64 units, is the level loaded in
// one go, over many frames none of which starts work once its units are spent.
TEST_F(SlicedLevelLoad, ShippedLevelInSlicesEqualsTheLevelLoadedInOneGo) {
    OpenShippedLevel(0);
    WaitForEnvironment();
    engine::NavMesh::WaitUntilReady();
    ASSERT_GE(world().Scenes().sceneCount(), 2) << "Game Play and its environment";
    const std::vector<std::string> whole = Describe(world());
    const engine::NavMeshTriangulation wholeMesh = engine::NavMesh::CalculateTriangulation();
    ASSERT_FALSE(wholeMesh.indices.empty());

    MakeWorld();
    game::PlayerPrefsManager::SetCurrentLevel(0);
    constexpr int kUnits = 64;
    auto& budget = world().System<engine::LoadBudget>();
    budget.SetSliced(true);
    budget.SetLimits({kUnits, 0.0});
    world().Scenes().LoadScene("Game Play");
    int frames = 0;
    int largest = 0;
    auto& navigation = world().System<engine::NavMeshSystem>();
    for (; frames < 5000; ++frames) {
        Step();
        EXPECT_LT(budget.SpentThisFrame() - budget.LargestPieceThisFrame(), kUnits)
            << "frame " << frames;
        largest = std::max(largest, budget.LargestPieceThisFrame());
        if (world().Scenes().sceneCount() >= 2 && navigation.IsReady()) {
            break;
        }
    }
    EXPECT_GT(frames, 30);
    // No piece is larger than the largest top-level object of the shipped files.
    EXPECT_LE(largest, 330);
    const std::vector<std::string> sliced = Describe(world());
    EXPECT_EQ(sliced.size(), whole.size());
    for (size_t i = 0; i < std::min(sliced.size(), whole.size()); ++i) {
        if (sliced[i] != whole[i]) {
            ADD_FAILURE() << "object " << i << ":\n  in slices " << sliced[i] << "\n  in one go "
                          << whole[i];
            break;
        }
    }
    const engine::NavMeshTriangulation slicedMesh = engine::NavMesh::CalculateTriangulation();
    EXPECT_EQ(slicedMesh.vertices, wholeMesh.vertices);
    EXPECT_EQ(slicedMesh.indices, wholeMesh.indices);
    EXPECT_EQ(slicedMesh.areas, wholeMesh.areas);
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

}  // namespace
