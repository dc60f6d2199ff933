#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

/// Remembers the animated local rotations of a set of bones across IK solves, so that a solve
/// always starts from the animated pose and never from its own previous output.
///
/// Each frame, before solving, Restore() looks at every bone: a bone that still holds exactly
/// what the IK wrote last frame was not posed since, so its animated rotation is put back; a bone
/// holding anything else was posed anew (by the animator, or by code) and that rotation becomes
/// the animated one. After solving, Commit() records what the IK wrote. The solved pose therefore
/// stays on the bones for the rest of the frame and for the next frame's Update, which is what
/// the player saw.
class AnimatedPose {
public:
    /// Releases the bones bound before and binds these, taking their current local rotations as
    /// the animated pose. Null entries are skipped.
    void Bind(const std::vector<Transform*>& bones);
    /// Puts the animated rotation back on every bone that still holds the IK's output.
    void Restore();
    /// Restore() for a set of bones that may have changed since the last frame: when they are
    /// not exactly the bones bound (nulls skipped, in order), binds them first.
    void Restore(const std::vector<Transform*>& bones);
    /// Records the bones' current local rotations as the IK's output of this frame.
    void Commit();
    /// Restore() and unbind every bone: for a solver that stops (disabled, rebound).
    void Release();

private:
    struct Entry {
        Ref<Transform> bone;
        Quat animated;
        Quat written;
    };
    bool IsBoundTo(const std::vector<Transform*>& bones) const;
    std::vector<Entry> entries_;
};

}  // namespace engine
