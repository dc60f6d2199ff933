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
///
/// The orbit is centred on a point that follows the Follow target with m_FollowDamping, so that
/// by default the camera keeps up with the target's walk at once but rides a jump or a step only
/// partly and settles after it. The point starts on the target, and jumps to it whenever Follow
/// is set to another target.
///
/// Scenery between the camera and what it looks at (LookAt, or Follow) pulls the camera in
/// along that line (see `collision`).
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
    /// Time constant in seconds, per world axis (x, y, z), with which the orbit's centre closes
    /// its gap to the Follow target: after one damping time 63 % of a move is followed, after
    /// three 95 %, at any frame rate. 0 follows that axis rigidly.
    Vec3 m_FollowDamping{0.0f, 0.5f, 0.0f};

    /// The ring at a value of m_YAxis.
    Orbit OrbitAt(float yValue) const;

protected:
    CameraState ComputeState(float dt) override;

private:
    /// The orbit's centre for this update, dt seconds after the last.
    Vec3 FollowedPoint(const Transform& follow, float dt);

    Ref<Transform> followed_;  // the target followedPoint_ belongs to
    Vec3 followedPoint_{0.0f};
};

}  // namespace engine
