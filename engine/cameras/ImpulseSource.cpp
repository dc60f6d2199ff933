/*
 * Hands a component's shake settings to the CameraRig of its own world.
 */
#include "engine/cameras/ImpulseSource.h"

#include "engine/cameras/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// The rig stores the three numbers by value, so changing the fields later leaves a running shake
// as it was. A zero amplitude or a duration of 0 or less starts nothing.
void ImpulseSource::GenerateImpulse() {
    gameObject().scene().World().System<CameraRig>().AddImpulse(m_Amplitude, m_Frequency,
                                                                m_Duration);
}

namespace {

const bool kRegistered =
    RegisterType<ImpulseSource, Behaviour>("ImpulseSource", [](TypeBuilder<ImpulseSource>& t) {
        t.Field("m_Amplitude", &ImpulseSource::m_Amplitude)
            .Field("m_Frequency", &ImpulseSource::m_Frequency)
            .Field("m_Duration", &ImpulseSource::m_Duration)
            .Method("GenerateImpulse", &ImpulseSource::GenerateImpulse);
    });

}  // namespace

}  // namespace engine
