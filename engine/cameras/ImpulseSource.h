#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

/// A camera shake. GenerateImpulse starts one: every camera brain of the world shakes its output
/// sideways and up and down in the camera's own plane, starting at m_Amplitude and dying away
/// over m_Duration seconds of scaled game time. Impulses that overlap add up.
class ImpulseSource final : public Behaviour {
public:
    /// Largest displacement at the start, in world units.
    float m_Amplitude = 0.25f;
    /// Shakes per second.
    float m_Frequency = 12.0f;
    /// Seconds until it has died away.
    float m_Duration = 0.4f;

    /// Starts a shake with the settings above.
    void GenerateImpulse();
};

}  // namespace engine
