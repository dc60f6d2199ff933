#pragma once

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

enum class InstanceLookup {
    SearchLoadedScenes,  ///< with no live stored instance, look for one in the loaded scenes
    StoredOnly,          ///< return the stored instance and never search
};

/// The static Instance of a manager. A stored instance whose object has been destroyed (its
/// scene was unloaded) counts as none.
template <class T, InstanceLookup Lookup>
class Singleton {
public:
    static T* Instance() {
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
