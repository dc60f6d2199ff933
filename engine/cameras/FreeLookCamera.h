#pragma once

#include "engine/cameras/OrbitAxis.h"
#include "engine/cameras/VirtualCamera.h"

namespace engine {

/// A virtual camera that orbits its Follow target on two axes and looks at LookAt (or, without
/// one, at Follow).
///
/// m_XAxis is the heading in degrees about world up: at 0 the camera is behind the target on
/// the world's -Z side, looking along +Z; positive headings go round clockwise seen from above
/// (to the -X side at 90). m_YAxis picks the height between three horizontal orbits round the
/// target: its range's low end is the bottom rig, the middle is the middle rig, the high end the
/// top rig, and between two rigs the height and radius go in a straight line. Without a Follow
/// target the camera stays where its object is. FollowOffset is not used.
class FreeLookCamera final : public VirtualCamera {
public:
    /// One ring of the orbit: its height above the target and its radius, in world units.
    struct Orbit {
        float m_Height = 0.0f;
        float m_Radius = 0.0f;
    };

    FreeLookCamera();

    OrbitAxis m_XAxis;
    OrbitAxis m_YAxis;
    Orbit m_TopRig{4.5f, 1.75f};
    Orbit m_MiddleRig{2.5f, 3.0f};
    Orbit m_BottomRig{0.4f, 1.3f};

    /// The ring at a value of m_YAxis.
    Orbit OrbitAt(float yValue) const;

protected:
    CameraState ComputeState(float dt) override;
};

}  // namespace engine
