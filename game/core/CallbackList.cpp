/*
 * Changes the entry list without disturbing a pass in progress: a pass holds a second reference to
 * the vector, and a change made while the vector is shared goes to a fresh copy.
 */
#include "game/core/CallbackList.h"

#include <algorithm>

namespace game {

std::vector<CallbackList::Entry>& CallbackList::Writable() {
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
