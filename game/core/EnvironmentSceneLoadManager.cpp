/*
 * Loads an environment scene on top of the gameplay scene. Init copies the HUD's widgets and the
 * player's body into members and turns the stored index into a scene name, while LoadScene takes a
 * name directly. Both hand over to EnvironmentRoutine, which freezes the body, updates the
 * progress display frame by frame and releases the player once the scene is active. The routine
 * dereferences the loading panel, so Init must have run before LoadScene is called.
 */
#include "game/core/EnvironmentSceneLoadManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/settings/Settings.h"
#include "game/core/LoadingProgress.h"
#include "game/core/UIManager.h"

namespace game {

void EnvironmentSceneLoadManager::Init() {
    m_UIManager = UIManager::Instance().Get();
    m_Rigidbody = GameManager::Instance()->Player->GetComponent<engine::Rigidbody>();
    Loading = m_UIManager->Loading;
    LoadingSlider = m_UIManager->LoadingSlider;
    LoadingText = m_UIManager->LoadingText;

    const int index = engine::World::Current().Settings().GetInt("EnironmentIndex");
    if (engine::World::Current().Scenes().ReplacingScenes()) {
        // The gameplay scene is already on its way out (its level has no mission, say): an
        // environment added now would arrive in the scene that replaces it.
        engine::Log::Info(name() + ": the scene is being replaced; no environment is added.");
        return;
    }
    if (sceneName.empty()) {
        engine::Log::Error(name() + ": sceneName lists no environment scene to load.");
        return;
    }
    // With three names, index 2 picks the last, while 3 or -1 falls back to the first.
    if (index < 0 || index >= static_cast<int>(sceneName.size())) {
        engine::Log::Warning(name() + ": stored environment index " + std::to_string(index) +
                             " is outside sceneName; loading its first entry.");
        StartRoutine(EnvironmentRoutine(sceneName.front()));
        return;
    }
    StartRoutine(EnvironmentRoutine(sceneName[static_cast<size_t>(index)]));
}

void EnvironmentSceneLoadManager::LoadScene(const std::string& str) {
    StartRoutine(EnvironmentRoutine(str));
}

// The name is taken by value because the routine lives on across frames; a reference could outlive
// the caller's string.
engine::Routine EnvironmentSceneLoadManager::EnvironmentRoutine(std::string scene) {
    // A kinematic body ignores gravity and forces, so the player cannot fall while the environment
    // is still absent.
    if (engine::Rigidbody* body = m_Rigidbody.Get()) {
        body->isKinematic = true;
    }
    engine::Time::SetTimeScale(1.0f);
    Loading->SetActive(true);
    operation =
        engine::SceneManager::Current().LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
    // Like the HUD's routine, this follows whichever load was started last.
    while (!operation->isDone()) {
        ShowLoadingProgress(LoadingSlider.Get(), LoadingText.Get(), operation->progress());
        co_await engine::NextFrame();
    }
    engine::SceneManager::Current().SetActiveScene(scene);
    Loading->SetActive(false);
    // The body is looked up again after the wait, since it may have been destroyed in the
    // meantime.
    if (engine::Rigidbody* body = m_Rigidbody.Get()) {
        body->isKinematic = false;
    }
}

namespace {
const bool kRegistered = engine::RegisterType<EnvironmentSceneLoadManager, engine::Behaviour>(
    "EnvironmentSceneLoadManager", [](engine::TypeBuilder<EnvironmentSceneLoadManager>& t) {
        t.Field("InitFromGameManager", &EnvironmentSceneLoadManager::InitFromGameManager)
            .Field("sceneName", &EnvironmentSceneLoadManager::sceneName);
        t.Method("LoadScene", &EnvironmentSceneLoadManager::LoadScene);
    });
}  // namespace

}  // namespace game
