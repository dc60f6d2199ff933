#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class World;

/// A loaded scene: it owns its game objects. Made by the SceneManager (from a file or a
/// registered factory) or by World::CreateScene.
class Scene {
public:
    Scene(engine::World& world, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    engine::World& World() const { return *world_; }
    /// Top-level objects, in the order they were made or moved to the root.
    const std::vector<Transform*>& Roots() const { return roots_; }
    /// Every object of the scene that is not destroyed, in creation order. An object destroyed
    /// this frame is left out at once, though its memory lasts until the frame ends.
    std::vector<GameObject*> Objects() const;

    /// Makes an empty active object at the root. In a running scene it is live at once; in a
    /// scene being built it wakes with the rest of the scene.
    GameObject& CreateObject(std::string name);
    /// The first root object of this name, or nullptr.
    GameObject* FindRoot(std::string_view name) const;
    /// The object at a path of names from the root ("HUD/Panel/Button"), or nullptr.
    GameObject* FindPath(std::string_view path) const;

    /// True once the scene has been woken: new components then run their lifecycle at once.
    bool IsLive() const { return live_; }

private:
    friend class World;
    friend class SceneManager;
    friend class Transform;

    std::string name_;
    engine::World* world_;
    bool live_ = false;
    bool hasDestroyed_ = false;  // objects to free at the end of the frame
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
};

}  // namespace engine
