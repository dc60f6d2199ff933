#pragma once

#include "engine/animation/Animator.h"

namespace game {

/// A character that the camera rig can aim at: CameraTargetSetPlayer makes its camera follow and
/// look at the character's visible model. The character's CharacterController is one.
class ICameraTarget {
public:
    virtual ~ICameraTarget() = default;
    /// The animator on the visible model; nullptr when none is set.
    virtual engine::Animator* VisibleModel() const = 0;
};

}  // namespace game
