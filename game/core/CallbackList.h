#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace game {

/// An ordered list of calls without arguments, each bound to one target object. Copy-on-write:
/// a pass goes over the list as it stood when the pass began, so a callback may add or remove
/// entries (itself included) and the change counts from the next pass on.
///
/// Entries name their target by id, as an engine::Ref does: an entry whose target has been
/// destroyed is skipped by every later pass (and one destroyed by an earlier callback of the
/// same pass is skipped in that pass), so a list kept across frames never reaches freed memory.
class CallbackList {
public:
    using Thunk = void (*)(engine::Object&);
    struct Entry {
        engine::ObjectId target;
        Thunk call;  ///< one thunk per class and operation: with the target, the entry's identity
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    /// Appends `target->*Fn` at the end. The same entry may stand in the list more than once.
    template <auto Fn, class T>
    void Add(T* target) {
        Append({target->Id(), &Invoke<T, Fn>});
    }
    /// Appends an entry made by hand (a thunk of the member's own); Erase removes the
    /// last-appended entry equal to it and does nothing when there is none.
    void Append(Entry entry);
    void Erase(Entry entry);

    /// Calls every entry whose target lives, in list order. An exception from a callback ends
    /// the pass there and passes on to the caller: the later entries of that pass do not run.
    void Run() const {
        const std::shared_ptr<const std::vector<Entry>> snapshot = entries_;
        if (!snapshot) {
            return;
        }
        for (const Entry& entry : *snapshot) {
            if (engine::Object* target = engine::Object::Resolve(entry.target)) {
                entry.call(*target);
            }
        }
    }

    size_t size() const { return entries_ ? entries_->size() : 0; }
    bool empty() const { return size() == 0; }

private:
    template <class T, auto Fn>
    static void Invoke(engine::Object& target) {
        (static_cast<T&>(target).*Fn)();
    }
    // Shared with any pass in progress; a change while shared copies first.
    std::vector<Entry>& Writable();

    std::shared_ptr<std::vector<Entry>> entries_;
};

}  // namespace game
