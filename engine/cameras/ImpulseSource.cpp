#include "engine/cameras/ImpulseSource.h"

#include "engine/cameras/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

void ImpulseSource::GenerateImpulse() {
    gameObject().scene().world().System<CameraRig>().AddImpulse(m_Amplitude, m_Frequency,
                                                                m_Duration);
}

}  // namespace engine
