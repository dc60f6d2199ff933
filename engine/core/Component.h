#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class World;

/// Which per-frame hooks a component class overrides. The world calls a per-frame hook only on
/// components whose class has its bit, so a class without per-frame work costs nothing per frame.
/// The animator likewise calls OnAnimatorMove and OnAnimatorIK only where their bits are set; an
/// OnAnimatorMove bit on any component of its object also stops it moving the object itself.
enum HookBits : std::uint8_t {
    kHookUpdate = 1 << 0,
    kHookFixedUpdate = 1 << 1,
    kHookLateUpdate = 1 << 2,
    kHookAnimatorMove = 1 << 3,
    kHookAnimatorIK = 1 << 4,
};

/// A piece of behaviour or data on a game object. The object owns it; it is made with
/// GameObject::AddComponent or by a scene file.
///
/// Hooks, all on the main thread, all optional (override them public):
/// - Awake: once, when the object is first active in the hierarchy (enabled or not).
/// - OnEnable / OnDisable: on every switch of the component's enabled flag or of the object's
///   active state in the hierarchy. A scene load runs Awake then OnEnable for each component of
///   every active object before any Start.
/// - Start: once, before the first Update, and only while enabled.
/// - Update, FixedUpdate, LateUpdate: per frame, per fixed step, late in the frame.
/// - OnDestroy: once, when the component or its object is destroyed, if Awake ran.
/// - OnAnimatorMove, OnAnimatorIK(layer): from an enabled animator on the same object in the
///   frame's animation step, after its states have advanced (read its root displacement), and
///   in its IK pass for each layer that has one (set IK goals).
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    /// The object's name; components share it.
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    /// True for components without an enabled flag; Behaviour answers its flag.
    virtual bool IsEnabledFlag() const { return true; }
    /// True while the component is enabled and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const { return enabledState_; }

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnAnimatorMove() {}
    virtual void OnAnimatorIK(int /*layer*/) {}

    std::uint8_t Hooks() const { return hooks_; }

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;

    GameObject* gameObject_ = nullptr;
    std::uint8_t hooks_ = 0;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledState_ = false;  // OnEnable has run and OnDisable has not since
    bool destroyed_ = false;
    std::int32_t frameSlot_[3] = {-1, -1, -1};  // positions in the world's per-frame lists
};

/// The per-frame and animator hooks class T overrides, found at compile time: naming an inherited
/// hook gives a member pointer of Component's type, an override gives one of a derived class.
template <class T>
constexpr std::uint8_t HookMaskOf() {
    std::uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
        mask |= kHookUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
        mask |= kHookFixedUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
        mask |= kHookLateUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnAnimatorMove), void (Component::*)()>) {
        mask |= kHookAnimatorMove;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnAnimatorIK), void (Component::*)(int)>) {
        mask |= kHookAnimatorIK;
    }
    return mask;
}

}  // namespace engine
