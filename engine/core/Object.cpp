#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Assert.h"

namespace engine {
namespace {

using Slot = detail::ObjectSlot;

// The slot table. Slots are reused only after the object's memory is gone, and every reuse
// starts a new generation, so an old id can never name the new occupant.
//
// The table has no lock: objects are made and destroyed on the main thread only, the thread
// that runs the program's static initialisation (see kTableMadeAtStart). Background work (scene
// reads, navigation builds) hands plain data back to the main thread, which makes the objects.
struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so that a zeroed id never resolves
    std::vector<std::uint32_t> free;
    std::thread::id owner = std::this_thread::get_id();
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

void PublishSlots(const ObjectTable& table) {
    detail::objectSlots.data = table.slots.data();
    detail::objectSlots.size = static_cast<std::uint32_t>(table.slots.size());
}

// Made during static initialisation, so its owner is the main thread even when the first object
// is made on another thread. (objectSlots below is constant-initialised, so it is there to
// publish into.)
[[maybe_unused]] const bool kTableMadeAtStart = (PublishSlots(Table()), true);

}  // namespace

namespace detail {
ObjectSlots objectSlots;
}  // namespace detail

Object::Object() {
    ObjectTable& table = Table();
    KORAVELLE_ASSERT(std::this_thread::get_id() == table.owner,
                     "an object made off the main thread: make scene objects and assets on the "
                     "main thread and hand background results to it as plain data");
    std::uint32_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back(Slot{});
        PublishSlots(table);
    }
    table.slots[index].object = this;
    id_ = ObjectId{index, table.slots[index].generation};
}

Object::~Object() {
    KORAVELLE_ASSERT(std::this_thread::get_id() == Table().owner,
                     "an object destroyed off the main thread: destroy scene objects and assets "
                     "on the main thread");
    Invalidate();
    Table().free.push_back(id_.index);
}

void Object::Invalidate() {
    Slot& slot = Table().slots[id_.index];
    if (slot.object == this) {
        slot.object = nullptr;
        ++slot.generation;
        ++detail::objectSlots.deaths;
    }
}

bool Object::IsAlive() const {
    return Resolve(id_) == this;
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace engine
