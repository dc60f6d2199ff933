/*
 * Checks one button every frame and switches between the current scene and the test scene. The
 * scene to return to sits in a static string, so it outlasts this component when a load removes
 * it.
 */
#include "game/ads/AdsTestShortcut.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"

namespace game {

void AdsTestShortcut::Awake() {
    engine::World::Current().System<engine::Input>().DefineButton(kButton);
}

void AdsTestShortcut::Update() {
    if (!engine::Input::GetButtonDown(kButton)) {
        return;
    }
    engine::SceneManager& scenes = engine::SceneManager::Current();
    const engine::Scene* active = scenes.ActiveScene();
    const std::string current = active != nullptr ? active->name() : std::string();
    // Pressed in "Menu", the names differ, so "Menu" is stored and the test scene loads; the next
    // press finds the names equal and loads "Menu". With no active scene an empty name is stored,
    // which later counts as nowhere to return to.
    if (current != TestScene) {
        returnScene_ = current;
        scenes.LoadScene(TestScene);
    } else if (!returnScene_.empty()) {
        scenes.LoadScene(returnScene_);
    } else {
        engine::Log::Warning(
            "The ads test panel was opened directly; there is no scene to go "
            "back to.");
    }
}

namespace {
const bool kRegistered = engine::RegisterType<AdsTestShortcut, engine::Behaviour>(
    "AdsTestShortcut", [](engine::TypeBuilder<AdsTestShortcut>& t) {
        t.Field("TestScene", &AdsTestShortcut::TestScene);
    });
}  // namespace

}  // namespace game
