#pragma once

#include <cstdint>

#include "engine/cameras/CameraCollision.h"
#include "engine/cameras/CameraState.h"
#include "engine/core/Behaviour.h"

namespace engine {

class Transform;

/// A camera position that the camera brain may show. Among the live ones (active and enabled)
/// the brain shows the one with the highest priority; on equal priorities, the one enabled
/// last.
///
/// Each update it computes a state: with a Follow target it sits at FollowOffset from the
/// target, turned with the target's heading; without one it stays where its object is. With a
/// LookAt target it looks at it; without one it keeps its object's rotation. The object is
/// moved onto the computed state, so its transform always shows what the camera sees.
///
/// A camera with a Follow target keeps out of the scenery between it and what it films (LookAt,
/// or else Follow): see `collision`. One without stays where it was put, walls or not.
class VirtualCamera : public Behaviour {
public:
    int Priority = 10;
    /// Vertical field of view in degrees.
    float FieldOfView = 60.0f;
    /// Empty: the camera does not move by itself.
    Ref<Transform> Follow;
    /// Empty: the camera does not turn by itself.
    Ref<Transform> LookAt;
    /// Position relative to Follow in the target's heading frame: x to the target's right, y up,
    /// z along its facing, each flattened onto the horizontal plane.
    Vec3 FollowOffset{0.0f, 2.0f, -5.0f};
    /// Keeps a following camera out of walls between it and its target.
    CameraCollision collision;

    /// The state of the latest update (before the first one: the object's placement).
    const CameraState& State() const { return state_; }
    /// Brings the state up to date for the current update of the frame (a fixed step, or the
    /// late part of the frame) and returns it. Calls within the same update compute it once, so
    /// several brains, or a blend that reads it twice, move the camera only once. dt is in
    /// seconds of scaled game time.
    const CameraState& UpdateState(float dt);

    void OnEnable() final;
    void OnDisable() final;

protected:
    /// This update's state; a class with its own way of placing the camera overrides it.
    virtual CameraState ComputeState(float dt);
    /// `wanted` moved in towards what the camera films (LookAt, or else `follow`) as far as
    /// `collision` asks, dt seconds after the last update.
    Vec3 KeepOutOfWalls(Vec3 wanted, const Transform& follow, float dt);
    /// The rotation from `position` towards `target`; `fallback` when there is no target or
    /// it sits at the position.
    static Quat Aim(const Vec3& position, const Transform* target, const Quat& fallback);

private:
    struct Stamp {
        std::uint64_t frame = 0;
        std::uint64_t fixedStep = 0;
        bool inFixedStep = false;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    CameraState state_;
    Stamp updated_;
    bool everUpdated_ = false;
};

}  // namespace engine
