#include "game/core/CallbackList.h"

#include <algorithm>

namespace game {

void CallbackList::Run() const {
    const std::shared_ptr<const std::vector<Entry>> snapshot = entries_;
    if (!snapshot) {
        return;
    }
    const std::shared_ptr<const Cache> cache = cache_;
    const std::uint64_t deaths = engine::Object::Deaths();
    if (!cache || cache->version != version_ || cache->deaths != deaths) {
        // Resolve every entry, keeping what was found for the passes after this one. A pointer
        // kept here is good only while nothing dies, so the cache counts the deaths from before
        // the pass: a death during it leaves the next pass resolving again.
        auto fresh = std::make_shared<Cache>();
        fresh->version = version_;
        fresh->deaths = deaths;
        fresh->calls.reserve(snapshot->size());
        for (const Entry& entry : *snapshot) {
            fresh->calls.push_back({engine::Object::Resolve(entry.target), entry.call});
        }
        cache_ = fresh;
        RunResolving(*snapshot, 0);
        return;
    }
    const std::vector<Resolved>& calls = cache->calls;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (engine::Object::Deaths() != deaths) {
            // A callback destroyed something: the kept pointers may name the dead.
            RunResolving(*snapshot, i);
            return;
        }
        if (calls[i].target != nullptr) {
            calls[i].call(*calls[i].target);
        }
    }
}

void CallbackList::RunResolving(const std::vector<Entry>& entries, size_t from) const {
    for (size_t i = from; i < entries.size(); ++i) {
        if (engine::Object* target = engine::Object::Resolve(entries[i].target)) {
            entries[i].call(*target);
        }
    }
}

std::vector<CallbackList::Entry>& CallbackList::Writable() {
    ++version_;
    if (!entries_) {
        entries_ = std::make_shared<std::vector<Entry>>();
    } else if (entries_.use_count() > 1) {
        entries_ = std::make_shared<std::vector<Entry>>(*entries_);
    }
    return *entries_;
}

void CallbackList::Append(Entry entry) {
    Writable().push_back(entry);
}

void CallbackList::Erase(Entry entry) {
    if (!entries_) {
        return;
    }
    auto last = std::find(entries_->rbegin(), entries_->rend(), entry);
    if (last == entries_->rend()) {
        return;
    }
    // An index still fits after Writable has copied the vector, where an iterator would point into
    // the old one. Erasing A from A, B, A finds the last A: base() is the end, so 3 - 1 gives
    // index 2.
    const auto index = std::distance(entries_->begin(), last.base()) - 1;
    std::vector<Entry>& entries = Writable();
    entries.erase(entries.begin() + index);
}

}  // namespace game
