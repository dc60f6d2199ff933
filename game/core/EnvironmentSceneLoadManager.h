#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/HubMember.h"

namespace game {

class UIManager;

/// Adds the environment scene to the gameplay scene behind the loading panel, holding the
/// player still until it is in place, and makes it the active scene.
class EnvironmentSceneLoadManager final
    : public HubManager<EnvironmentSceneLoadManager, InstanceLookup::SearchLoadedScenes> {
public:
    /// Names of the environment scenes; the stored "EnironmentIndex" picks one.
    std::vector<std::string> sceneName;

    /// Takes the HUD's loading widgets and the player's body, then loads the stored entry.
    void Init();
    /// Adds scene str the same way.
    void LoadScene(const std::string& str);

private:
    engine::Routine EnvironmentRoutine(std::string scene);

    engine::Ref<UIManager> m_UIManager;
    std::shared_ptr<engine::AsyncOperation> operation;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::Slider> LoadingSlider;
    engine::Ref<engine::Text> LoadingText;
};

}  // namespace game
