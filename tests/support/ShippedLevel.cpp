/*
 * Opens the shipped "Game Play" scene in a test world and gives tests the means to find its
 * objects and play it on. OpenShippedLevel is the usual start, and OpenTestEnvironment goes
 * through it after storing a setting; the lookups and PlayBotFrame then work on the same world.
 * ShippedMissionLevels stands apart: it reads the scene's JSON directly and needs no world.
 */
#include "tests/support/ShippedLevel.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/bot/ZoneBot.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/core/UIManager.h"

namespace testing_support {

// Only "components" may be absent from an object; the other keys read here must exist. A file that
// cannot be opened makes the parser throw. The set drops repeated levels and yields them in
// ascending order.
std::set<int> ShippedMissionLevels() {
    std::ifstream file(std::filesystem::path(KORAVELLE_CONTENT_DIR) / "scenes" / "Game Play.json");
    const nlohmann::json gameplay = nlohmann::json::parse(file);
    std::set<int> levels;
    for (const nlohmann::json& object : gameplay["objects"]) {
        for (const nlohmann::json& component :
             object.value("components", nlohmann::json::array())) {
            if (component["type"] == "ActivityManager") {
                for (const nlohmann::json& entry : component["Activity"]) {
                    levels.insert(entry["LevelIndex"].get<int>());
                }
            }
        }
    }
    return levels;
}

void ShippedLevelTest::OpenShippedLevel(std::optional<int> level, int frames) {
    // Makes the world if there is none yet, before the static call below, which is handed no
    // world.
    world();
    if (level) {
        game::PlayerPrefsManager::SetCurrentLevel(*level);
    }
    world().Scenes().LoadScene("Game Play");
    Step();
    world().Scenes().FinishPendingReads();
    Step(frames);
}

// Gives up silently after 600 frames, so a missing environment shows only when a test looks for
// it. Runs no frame when two scenes are already loaded.
void ShippedLevelTest::WaitForEnvironment() {
    for (int frame = 0; frame < 600 && world().Scenes().sceneCount() < 2; ++frame) {
        Step();
        world().Scenes().FinishPendingReads();
    }
}

void ShippedLevelTest::OpenTestEnvironment(int frames) {
    // Without a mission nothing overwrites the stored place, the environment loader's third.
    world().Settings().SetInt("EnironmentIndex", 2);
    OpenShippedLevel(12, frames);
}

engine::Scene& ShippedLevelTest::ShippedScene(const std::string& name) {
    engine::Scene* scene = world().Scenes().GetSceneByName(name);
    if (scene == nullptr) {
        // Thrown rather than asserted, so that a helper returning a reference can fail the test.
        throw std::runtime_error("scene '" + name + "' is not loaded");
    }
    return *scene;
}

engine::GameObject& ShippedLevelTest::FindShipped(const std::string& path,
                                                  const std::string& scene) {
    engine::GameObject* found = ShippedScene(scene).FindPath(path);
    if (found == nullptr) {
        throw std::runtime_error("no object '" + path + "' in '" + scene + "'");
    }
    return *found;
}

// The bot acts before the frame that carries out its step. Its 1/60 s equals the default frame
// length of Step, so change both together.
void ShippedLevelTest::PlayBotFrame(game::ZoneBot& bot) {
    bot.Step(1.0f / 60.0f);
    Step();
    world().Scenes().FinishPendingReads();
    engine::NavMesh::WaitUntilReady();
}

// False when there is no UIManager; when there is one, its MissionCompletePanel must be set.
bool ShippedLevelTest::RewardShown() {
    const game::UIManager* ui = game::UIManager::Instance();
    return ui != nullptr && ui->MissionCompletePanel->activeSelf();
}

}  // namespace testing_support
