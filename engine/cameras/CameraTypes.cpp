// Registers the camera components and their records with the type registry.
#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/FreeLookCamera.h"
#include "engine/cameras/ImpulseSource.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

// The lambda is called on the spot, during static initialization, and its result only gives the
// constant a value. Records stand ahead of the components whose fields hold them. The names are
// plain strings beside the member pointers, so renaming a C++ member does not rename its field.
const bool kCameraTypes = [] {
    using Blend = CameraBlendDefinition;
    // Weight treats a style number it does not know as Linear, so a value outside the enum still
    // blends.
    RegisterRecord<Blend>("CameraBlendDefinition", [](TypeBuilder<Blend>& t) {
        t.Field("m_Style", &Blend::m_Style)
            .Field("m_Time", &Blend::m_Time)
            .Field("m_CustomCurve", &Blend::m_CustomCurve);
    });
    // FreeLookCamera holds two of these: m_XAxis for the angle around the target and m_YAxis for
    // the place between its rigs. Value is registered too, so an axis can be given a starting
    // position.
    RegisterRecord<OrbitAxis>("OrbitAxis", [](TypeBuilder<OrbitAxis>& t) {
        t.Field("Value", &OrbitAxis::Value)
            .Field("m_MaxSpeed", &OrbitAxis::m_MaxSpeed)
            .Field("m_AccelTime", &OrbitAxis::m_AccelTime)
            .Field("m_DecelTime", &OrbitAxis::m_DecelTime)
            .Field("m_InputAxisName", &OrbitAxis::m_InputAxisName)
            .Field("m_InputAxisValue", &OrbitAxis::m_InputAxisValue)
            .Field("m_InvertInput", &OrbitAxis::m_InvertInput)
            .Field("m_MinValue", &OrbitAxis::m_MinValue)
            .Field("m_MaxValue", &OrbitAxis::m_MaxValue)
            .Field("m_Wrap", &OrbitAxis::m_Wrap);
    });
    using Orbit = FreeLookCamera::Orbit;
    // The registered name differs from the nested C++ name, Orbit.
    RegisterRecord<Orbit>("FreeLookOrbit", [](TypeBuilder<Orbit>& t) {
        t.Field("m_Height", &Orbit::m_Height).Field("m_Radius", &Orbit::m_Radius);
    });

    // A CameraBrain on the same object overwrites fieldOfView whenever it applies a view; the clip
    // planes it leaves alone.
    RegisterType<Camera, Behaviour>("Camera", [](TypeBuilder<Camera>& t) {
        t.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane);
    });
    // Only the settings are listed. The shown camera and the blend's progress are not, and
    // OnEnable clears them.
    RegisterType<CameraBrain, Behaviour>("CameraBrain", [](TypeBuilder<CameraBrain>& t) {
        t.Field("m_DefaultBlend", &CameraBrain::m_DefaultBlend)
            .Field("m_UpdateMethod", &CameraBrain::m_UpdateMethod);
    });
    RegisterType<VirtualCamera, Behaviour>("VirtualCamera", [](TypeBuilder<VirtualCamera>& t) {
        t.Field("Priority", &VirtualCamera::Priority)
            .Field("FieldOfView", &VirtualCamera::FieldOfView)
            .Field("Follow", &VirtualCamera::Follow)
            .Field("LookAt", &VirtualCamera::LookAt)
            .Field("FollowOffset", &VirtualCamera::FollowOffset);
    });
    // The base is VirtualCamera, so Priority, Follow and the other shared fields are listed there
    // and not repeated here.
    RegisterType<FreeLookCamera, VirtualCamera>(
        "FreeLookCamera", [](TypeBuilder<FreeLookCamera>& t) {
            t.Field("m_XAxis", &FreeLookCamera::m_XAxis)
                .Field("m_YAxis", &FreeLookCamera::m_YAxis)
                .Field("m_TopRig", &FreeLookCamera::m_TopRig)
                .Field("m_MiddleRig", &FreeLookCamera::m_MiddleRig)
                .Field("m_BottomRig", &FreeLookCamera::m_BottomRig)
                .Field("m_FollowDamping", &FreeLookCamera::m_FollowDamping);
        });
    // The one entry here that also registers a method, so GenerateImpulse can be found by name.
    RegisterType<ImpulseSource, Behaviour>("ImpulseSource", [](TypeBuilder<ImpulseSource>& t) {
        t.Field("m_Amplitude", &ImpulseSource::m_Amplitude)
            .Field("m_Frequency", &ImpulseSource::m_Frequency)
            .Field("m_Duration", &ImpulseSource::m_Duration)
            .Method("GenerateImpulse", &ImpulseSource::GenerateImpulse);
    });
    return true;
}();

}  // namespace
}  // namespace engine
