/*
 * Passes a scene name from an event list to the scene manager in additive mode, so the scenes
 * already open stay loaded beside the new one.
 */
#include "game/core/AdditiveSceneLoader.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"

namespace game {

void AdditiveSceneLoader::Loader(const std::string& Scene) {
    engine::SceneManager::Current().LoadScene(Scene, engine::LoadSceneMode::Additive);
}

namespace {
const bool kRegistered = engine::RegisterType<AdditiveSceneLoader, engine::Behaviour>(
    "AdditiveSceneLoader", [](engine::TypeBuilder<AdditiveSceneLoader>& t) {
        t.Method("Loader", &AdditiveSceneLoader::Loader);
    });
}  // namespace

}  // namespace game
