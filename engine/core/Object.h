#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace engine {

/// Identity of a scene object: a slot in the process-wide object table and the generation that
/// slot had when the object was made. A destroyed object's slot moves to a new generation, so
/// every id naming it stops resolving at once.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 is never used by a live object: the null id.

    bool IsNull() const { return generation == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object;

namespace detail {

struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

/// A view of the object table's slots, kept up to date by the table whenever it grows, so that
/// Object::Resolve is an inline bounds check, load and compare. Main thread only.
struct ObjectSlots {
    const ObjectSlot* data = nullptr;
    std::uint32_t size = 0;
    /// Counts every object that has died: a cache of resolved pointers made while it stood at
    /// some value holds only live objects while it still stands there.
    std::uint64_t deaths = 0;
};
extern ObjectSlots objectSlots;

}  // namespace detail

/// Base of everything that game code may hold through an engine::Ref: game objects, components
/// and assets. Objects live on the main thread; the table is not locked.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    /// False from the moment the object is destroyed, even while its memory still exists.
    bool IsAlive() const;

    /// The live object with this id, or nullptr when it was never made or has been destroyed.
    static Object* Resolve(ObjectId id) {
        const detail::ObjectSlots& slots = detail::objectSlots;
        if (id.index >= slots.size) {
            return nullptr;
        }
        const detail::ObjectSlot& slot = slots.data[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    /// The number of objects that have died so far (see detail::ObjectSlots::deaths).
    static std::uint64_t Deaths() { return detail::objectSlots.deaths; }

protected:
    /// Marks the object dead: every id naming it stops resolving. Its memory stays valid until the
    /// owner frees it.
    void Invalidate();

private:
    ObjectId id_;
};

/// Thrown when code reaches through an empty engine::Ref. The engine catches it around every
/// component call, logs it as an error and goes on with the next call.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Readable name of a C++ type for messages ("game::UIManager").
std::string DemangledName(const std::type_info& type);

}  // namespace engine
