/*
 * Stores two rotations per bone, the animated one and the last one a solver left, and tells by
 * comparing the bone with the second whether it was posed since. A frame runs Restore, the
 * solver's changes, then Commit.
 */
#include "engine/ik/AnimatedPose.h"

namespace engine {

void AnimatedPose::Bind(const std::vector<Transform*>& bones) {
    // A bone in both the old and the new set must be back at its animated rotation before it is
    // read below, or solver output would be stored as animation.
    Release();
    for (Transform* bone : bones) {
        if (bone != nullptr) {
            const Quat now = bone->localRotation();
            entries_.push_back({bone, now, now});
        }
    }
}

bool AnimatedPose::IsBoundTo(const std::vector<Transform*>& bones) const {
    size_t i = 0;
    for (Transform* bone : bones) {
        if (bone == nullptr) {
            continue;
        }
        // The size test keeps the index in range when more bones are given than are bound.
        if (i == entries_.size() || entries_[i].bone.Get() != bone) {
            return false;
        }
        ++i;
    }
    return i == entries_.size();
}

void AnimatedPose::Restore() {
    for (Entry& entry : entries_) {
        Transform* bone = entry.bone.Get();
        if (bone == nullptr) {
            continue;
        }
        // Exact comparison on purpose: the stored value was read back from the bone, so an
        // untouched bone compares equal bit for bit.
        if (bone->localRotation() == entry.written) {
            bone->SetLocalRotation(entry.animated);
        } else {
            entry.animated = bone->localRotation();
        }
    }
}

void AnimatedPose::Restore(const std::vector<Transform*>& bones) {
    if (IsBoundTo(bones)) {
        Restore();
    } else {
        Bind(bones);
    }
}

void AnimatedPose::Commit() {
    for (Entry& entry : entries_) {
        if (Transform* bone = entry.bone.Get()) {
            entry.written = bone->localRotation();
        }
    }
}

void AnimatedPose::Release() {
    // Clearing drops the animated rotations, so they go back on the bones first.
    Restore();
    entries_.clear();
}

}  // namespace engine
