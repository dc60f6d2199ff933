#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class SceneManager;
class World;

/// What the world's frame needs of the scene manager, which lives in the scene layer above
/// core (it reads scene files): the loaded scenes, the loads that are ready, the freeing of
/// unloaded scenes. The world owns its scene manager through this interface and never sees
/// the scene layer's headers.
class SceneHost {
public:
    virtual ~SceneHost() = default;

    /// The scene manager itself, as the scene layer declares it.
    virtual SceneManager& Manager() = 0;
    /// The scene new objects go to, or nullptr.
    virtual Scene* ActiveScene() const = 0;

private:
    friend class World;

    /// Frame step 1: loads whose files are read go live.
    virtual void ProcessPending() = 0;
    virtual Scene& AddEmptyScene(std::string name) = 0;
    /// The loaded scenes in load order, then the scene of objects kept across loads.
    virtual std::vector<Scene*> LoadedScenesInOrder() const = 0;
    /// Every scene that still holds memory, unloaded ones included.
    virtual std::vector<Scene*> AllScenes() const = 0;
    virtual void FreeUnloadedScenes() = 0;
    virtual void UnloadEverything() = 0;
};

/// Makes a world's scene manager. Defined by the scene layer; the world calls it once, from its
/// constructor.
std::unique_ptr<SceneHost> MakeSceneHost(World& world);

}  // namespace engine
