#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/core/IUpdateOptimizer.h"
#include "game/core/Singleton.h"

// The registration pattern every manager of the game follows, written once:
// - HubManager: the manager stores its Instance when created and, with InitFromGameManager
//   (true by default), appends its Init to the game manager's initialisation list; with the flag
//   cleared it runs its own start-time initialisation instead.
// - UpdateHubMember / TickingBehaviour: the component's TickUpdate stands in the game manager's
//   per-frame list while the component is enabled.

namespace game {

/// IUpdateOptimizer for class T: AddUpdate and RemoveUpdate put T::TickUpdate into and out of
/// the game manager's per-frame list.
template <class T>
class UpdateHubMember : public IUpdateOptimizer {
public:
    void AddUpdate() override {
        if (GameManager* manager = GameManager::Instance()) {
            manager->m_TickUpdate.Append({static_cast<T*>(this)->Id(), &Tick});
        } else {
            engine::Log::Warning(static_cast<T*>(this)->name() +
                                 ": no GameManager in the loaded scenes runs its per-frame work.");
        }
    }
    void RemoveUpdate() override {
        // While a scene is torn down the game manager may be gone already.
        if (GameManager* manager = GameManager::Instance()) {
            manager->m_TickUpdate.Erase({static_cast<T*>(this)->Id(), &Tick});
        }
    }

private:
    // The qualified call is not virtual: the pass costs one indirect call per member, no more
    // than calling TickUpdate through an interface pointer.
    static void Tick(engine::Object& target) { static_cast<T&>(target).T::TickUpdate(); }
};

/// A behaviour whose TickUpdate runs from the per-frame list while it is enabled. Base is
/// engine::Behaviour or a behaviour class of the game's own.
template <class T, class Base = engine::Behaviour>
class TickingBehaviour : public Base, public UpdateHubMember<T> {
public:
    void OnEnable() override { this->AddUpdate(); }
    void OnDisable() override { this->RemoveUpdate(); }
};

/// A manager that initialises through the hub. T provides `void Init()`; it may hide
/// InitOnOwnStart to do something else when it initialises itself.
template <class T, InstanceLookup Lookup, class Base = engine::Behaviour>
class HubManager : public Base, public Singleton<T, Lookup> {
public:
    /// Cleared by designers on a manager that must initialise itself (one in a scene added after
    /// the game manager started, say).
    bool InitFromGameManager = true;

    void Awake() override {
        T* self = static_cast<T*>(this);
        Singleton<T, Lookup>::StoreInstance(self);
        if (!InitFromGameManager) {
            return;
        }
        if (GameManager* manager = GameManager::Instance()) {
            manager->m_InitAllBehavior.template Add<&T::Init>(self);
        } else {
            engine::Log::Warning(self->name() + ": no GameManager to run its Init; clear " +
                                 "InitFromGameManager on a manager that must start on its own.");
        }
    }
    void Start() override {
        if (!InitFromGameManager) {
            static_cast<T*>(this)->InitOnOwnStart();
        }
    }
    void InitOnOwnStart() { static_cast<T*>(this)->Init(); }
};

}  // namespace game
