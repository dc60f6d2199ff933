#pragma once

#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

enum class InstanceLookup {
    SearchLoadedScenes,  ///< with no live stored instance, look for one in the loaded scenes
    StoredOnly,          ///< return the stored instance and never search
};

/// What Instance returns: the manager, or none. It converts to a plain pointer for tests such
/// as `if (GameManager* m = GameManager::Instance())`; calling through it with -> when there is
/// none throws engine::MissingReferenceError, which the world reports for the component that
/// tried, as it does for an empty reference, instead of dereferencing null and bringing the
/// game down (a scene may lack a manager a designer's component expects).
template <class T>
class InstanceOf {
public:
    InstanceOf(T* object) : object_(object) {}  // NOLINT(google-explicit-constructor)
    operator T*() const { return object_; }     // NOLINT(google-explicit-constructor)
    T* Get() const { return object_; }
    T* operator->() const {
        if (object_ == nullptr) {
            throw engine::MissingReferenceError("There is no " + engine::DemangledName(typeid(T)) +
                                                " in the loaded scenes.");
        }
        return object_;
    }
    T& operator*() const { return *operator->(); }

private:
    T* object_;
};

/// The static Instance of a manager. A stored instance whose object has been destroyed (its
/// scene was unloaded) counts as none.
template <class T, InstanceLookup Lookup>
class Singleton {
public:
    static InstanceOf<T> Instance() {
        if (T* stored = instance_.Get()) {
            return stored;
        }
        if constexpr (Lookup == InstanceLookup::SearchLoadedScenes) {
            if (engine::World::CurrentOrNull() != nullptr) {
                instance_ = engine::FindFirst<T>();
                return instance_.Get();
            }
        }
        return nullptr;
    }

protected:
    /// Stores `self` unless a live instance is stored already; true when it did.
    static bool StoreInstance(T* self) {
        if (instance_) {
            return false;
        }
        instance_ = self;
        return true;
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace game
