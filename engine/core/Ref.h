#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

/// A reference to a scene object that may outlive one call. It reads as empty when it was never
/// set and from the moment its object is destroyed; it never dangles.
template <class T>
class Ref {
public:
    /// The referenced type, as for standard smart pointers (the type registry reads it).
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object != nullptr ? AsObject(object)->Id() : ObjectId{}) {}
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.Get())) {}

    /// The object while it lives, otherwise nullptr.
    T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }

    /// The object; throws MissingReferenceError when the reference is empty.
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    /// Two references are equal when they reach the same live object; all empty ones are equal.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(AsObjectOrNull(Get())) ==
               static_cast<const void*>(AsObjectOrNull(other.Get()));
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    static const Object* AsObject(const T* object) { return object; }
    template <class U>
    static const Object* AsObjectOrNull(const U* object) {
        return object;
    }
    T& Checked() const {
        T* object = Get();
        if (object == nullptr) {
            throw MissingReferenceError("The reference to a " + DemangledName(typeid(T)) +
                                        " is empty: it was never set in the scene, or its object "
                                        "has been destroyed.");
        }
        return *object;
    }

    ObjectId id_;
};

}  // namespace engine
