#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/RatingPopup.h"
#include "engine/ui/PointerInput.h"
#include "game/core/PlayerPrefsManager.h"
#include "tests/support/GameplayScene.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

/// The shipped front-end scenes ("Splash", "Main Menu", "Level Selection") with a small
/// "Game Play" made in code in place of the real one: a game frame with one activity per level.
class FrontEndTest : public WorldTest {
protected:
    void SetUp() override {
        world().Scenes().RegisterScene("Game Play", [this](engine::Scene& scene) {
            gameplay = GameplayScene{};
            gameplay.Build(scene, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        });
    }

    /// The loaded scene of that name, or nullptr.
    engine::Scene* Loaded(const std::string& name) { return world().Scenes().GetSceneByName(name); }

    /// The object at `path` in the loaded scene `scene`; fails the test when there is none.
    engine::GameObject& At(const std::string& scene, const std::string& path) {
        engine::Scene* loaded = Loaded(scene);
        EXPECT_NE(loaded, nullptr) << scene << " is not loaded";
        engine::GameObject* object = loaded != nullptr ? loaded->FindPath(path) : nullptr;
        if (object == nullptr) {
            ADD_FAILURE() << "no " << path << " in " << scene;
            throw std::runtime_error("missing " + path);
        }
        return *object;
    }

    /// Starts at the splash and waits until the main menu is up, with the rating pop-up that
    /// the ads facade offers at start answered "Later" (it covers the menu until then).
    void OpenMainMenu() {
        world().Scenes().LoadScene("Splash");
        StepSeconds(3.1f);
        ASSERT_NE(Loaded("Main Menu"), nullptr);
        world().System<engine::RatingPopup>().Press(engine::RatingResult::Remind);
    }

    /// Through the splash and the main menu's Play to the level selection, with levels 0 to
    /// `unlocked` open.
    void OpenLevelSelection(int unlocked) {
        game::PlayerPrefsManager::SetUnlockedLevel(unlocked);
        OpenMainMenu();
        world().System<engine::PointerInput>().PressShortcut("Submit");
        Step(2);
        ASSERT_NE(Loaded("Level Selection"), nullptr);
    }

    GameplayScene gameplay;
};

}  // namespace testing_support
