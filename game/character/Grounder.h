#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"

namespace game {

/// Ground-probe settings shared by characters: one downward ray per probe point.
class Grounder final : public engine::Asset {
public:
    /// Also tilt the character to the average ground normal.
    bool HandleRotation = false;
    /// Rate of the exponential approach of the character's height to the probed ground.
    float PositionSpeed = 15.0f;
    /// Rate factor of the tilt towards the ground normal.
    float RotationSpeed = 3.0f;
    /// Probe points in the character's frame (rotated with it, not scaled); at least one.
    std::vector<engine::Vec3> GroundCheckOffset;
    /// Draw each ray: green on a hit, red on a miss.
    bool Debuging = false;

    /// Probes the ground below `m_Transform` with rays starting m_GroundCheckDistance above its
    /// feet and m_GroundCheckDistance + m_GroundCheckDistanceOffset long, against the layers of
    /// GroundMask (triggers ignored). On a hit it eases the transform's height towards the
    /// probed ground (the current height counts as one more sample, a missed ray as a sample at
    /// the current height) and, with HandleRotation, tilts it; true when any ray hit.
    bool Grounded(engine::Transform& m_Transform, float m_GroundCheckDistance,
                  float m_GroundCheckDistanceOffset, engine::LayerMask GroundMask) const;
};

}  // namespace game
