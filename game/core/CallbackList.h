#pragma once

#include <cstdint>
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
///
/// A pass resolves each id, which costs a look into the object table. While no object has died
/// since the last pass and the list is unchanged, the pointers that pass found still stand, and
/// the pass calls through them as a plain loop would; the moment an object dies (before the pass
/// or during it) the pass goes back to resolving every id from there on.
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
    void Run() const;

    size_t size() const { return entries_ ? entries_->size() : 0; }
    bool empty() const { return size() == 0; }

private:
    template <class T, auto Fn>
    static void Invoke(engine::Object& target) {
        (static_cast<T&>(target).*Fn)();
    }
    // Shared with any pass in progress; a change while shared copies first.
    std::vector<Entry>& Writable();

    struct Resolved {
        engine::Object* target;  ///< nullptr: the entry's target was dead when resolved
        Thunk call;
    };
    struct Cache {
        std::uint64_t version = 0;  ///< of the entries it was made from
        std::uint64_t deaths = 0;   ///< engine::Object::Deaths() when it was made
        std::vector<Resolved> calls;
    };
    void RunResolving(const std::vector<Entry>& entries, size_t from) const;

    std::shared_ptr<std::vector<Entry>> entries_;
    std::uint64_t version_ = 0;  // bumped by every change of the entries
    // The last pass's resolved calls; shared with a pass that uses it, replaced, never changed.
    mutable std::shared_ptr<const Cache> cache_;
};

}  // namespace game
