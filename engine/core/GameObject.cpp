/*
 * Builds a game object around its transform and passes activation changes and new components on to
 * the scene's world, which runs the hooks.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || destroyed_) {
        return;
    }
    activeSelf_ = value;
    scene_->World().OnActiveChanged(*this);
}

Component& GameObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> component = type.create();
    // Must precede Attach, which already hands the component to the world.
    component->hooks_ = type.hooks;
    Component& ref = *component;
    Attach(std::move(component));
    return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    scene_->World().OnComponentAttached(ref);
}

void GameObject::RefreshActiveInHierarchy() {
    // Reads the parent's cached flag, so a parent must be refreshed before its children. An object
    // with activeSelf_ true under an inactive parent gets false.
    const Transform* parent = transform_->parent();
    activeInHierarchy_ =
        activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
}

}  // namespace engine
