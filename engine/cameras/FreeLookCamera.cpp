/*
 * Each update advances both axes from input, turns the vertical one into a ring, and places the
 * camera on that ring round a centre that trails the target. The collision then pulls the position
 * in, and the aim comes last so that it fits where the camera ended up.
 */
#include "engine/cameras/FreeLookCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace engine {

FreeLookCamera::FreeLookCamera() {
    m_XAxis.m_InputAxisName = "Mouse X";
    m_XAxis.m_Wrap = true;

    // Pushing the look input up raises the view, which lowers the camera on its orbits.
    m_YAxis.Value = 0.5f;
    // The whole range is 1 unit, so full speed crosses it in half a second.
    m_YAxis.m_MaxSpeed = 2.0f;
    m_YAxis.m_AccelTime = 0.2f;
    m_YAxis.m_DecelTime = 0.1f;
    m_YAxis.m_InputAxisName = "Mouse Y";
    m_YAxis.m_InvertInput = true;
    m_YAxis.m_MinValue = 0.0f;
    m_YAxis.m_MaxValue = 1.0f;
}

// With the default rigs and range, 0.25 lies halfway between bottom and middle: height 1.45,
// radius 2.15. At exactly 0.5 the upper pair is used with u = 0, which is the middle rig itself,
// so the halves join without a jump.
FreeLookCamera::Orbit FreeLookCamera::OrbitAt(float yValue) const {
    const float t = InverseLerp(m_YAxis.m_MinValue, m_YAxis.m_MaxValue, yValue);
    const Orbit& low = t < 0.5f ? m_BottomRig : m_MiddleRig;
    const Orbit& high = t < 0.5f ? m_MiddleRig : m_TopRig;
    const float u = t < 0.5f ? t * 2.0f : (t - 0.5f) * 2.0f;
    return {Lerp(low.m_Height, high.m_Height, u), Lerp(low.m_Radius, high.m_Radius, u)};
}

// `follow` must be the transform Follow refers to, since followed_ is taken from Follow and
// compared with `follow` on the next call.
Vec3 FreeLookCamera::FollowedPoint(const Transform& follow, float dt) {
    const Vec3 target = follow.position();
    if (followed_.Get() != &follow) {
        followed_ = Follow;
        followedPoint_ = target;
        return target;
    }
    for (int axis = 0; axis < 3; ++axis) {
        followedPoint_[axis] =
            DampTowards(followedPoint_[axis], target[axis], m_FollowDamping[axis], dt);
    }
    return followedPoint_;
}

CameraState FreeLookCamera::ComputeState(float dt) {
    Input& input = gameObject().scene().World().System<Input>();
    // The axes advance even without a Follow target, so the heading is current when one is set.
    m_XAxis.Update(dt, input);
    m_YAxis.Update(dt, input);

    CameraState state{transform().position(), transform().rotation(), FieldOfView};
    const Transform* follow = Follow.Get();
    if (follow != nullptr) {
        const Orbit orbit = OrbitAt(m_YAxis.Value);
        // At heading 0 and the middle rig the default offset is (0, 2.5, -3).
        state.position =
            FollowedPoint(*follow, dt) +
            AngleAxis(m_XAxis.Value, kUp) * Vec3(0.0f, orbit.m_Height, -orbit.m_Radius);
    }
    const Transform* lookAt = LookAt.Get();
    if (follow != nullptr) {
        state.position = KeepOutOfWalls(state.position, *follow, dt);
    }
    // Aims at the target itself, not the damped centre, so the view tilts after a jump while the
    // orbit lags.
    state.rotation = Aim(state.position, lookAt != nullptr ? lookAt : follow, state.rotation);
    return state;
}

namespace {

using Orbit = FreeLookCamera::Orbit;
// Variables in one source file initialise from top to bottom, so the record is registered before
// the camera whose rig fields use it.
const bool kRegisteredOrbit = RegisterRecord<Orbit>("FreeLookOrbit", [](TypeBuilder<Orbit>& t) {
    t.Field("m_Height", &Orbit::m_Height).Field("m_Radius", &Orbit::m_Radius);
});
const bool kRegisteredFreeLookCamera = RegisterType<FreeLookCamera, VirtualCamera>(
    "FreeLookCamera", [](TypeBuilder<FreeLookCamera>& t) {
        t.Field("m_XAxis", &FreeLookCamera::m_XAxis)
            .Field("m_YAxis", &FreeLookCamera::m_YAxis)
            .Field("m_TopRig", &FreeLookCamera::m_TopRig)
            .Field("m_MiddleRig", &FreeLookCamera::m_MiddleRig)
            .Field("m_BottomRig", &FreeLookCamera::m_BottomRig)
            .Field("m_FollowDamping", &FreeLookCamera::m_FollowDamping);
    });

}  // namespace

}  // namespace engine
