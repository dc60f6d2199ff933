#pragma once

#include <cstdint>

#include "engine/cameras/VirtualCamera.h"

namespace engine {

/// A virtual camera that chases its Follow target from behind, as a car or a bicycle is filmed:
/// it aims for a point `distance` metres behind the target along its flattened facing and
/// `height` metres above it, closes the gap to that point with a time constant of
/// `positionDamping` seconds of game time, and looks at the point `lookHeight` above the target.
/// The damping is exponential, so the camera's path depends on the game time that passed, not
/// on how it was split into frames; a paused game leaves it still. After a pause in its updates
/// of more than a couple of frames (the camera was not live, or just switched on) it starts
/// right behind the target instead of gliding in from afar. Scenery between the camera and the
/// point it looks at pulls it in along that line (see `collision`). Without Follow it behaves
/// as a plain VirtualCamera.
class FollowCamera final : public VirtualCamera {
public:
    /// Metres behind the target.
    float distance = 6.0f;
    /// Metres above the target.
    float height = 2.4f;
    /// Metres above the target that the camera looks at.
    float lookHeight = 1.0f;
    /// Seconds; 0 or less sticks to the wanted point.
    float positionDamping = 0.2f;

    /// Where the camera aims to be for the target's current placement.
    Vec3 WantedPosition(const Transform& target) const;

protected:
    CameraState ComputeState(float dt) override;

private:
    std::uint64_t lastFrame_ = 0;
    bool placed_ = false;
};

}  // namespace engine
