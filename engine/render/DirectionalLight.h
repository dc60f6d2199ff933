#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

/// Sunlight: parallel rays along its object's forward (+Z) axis. The renderer uses the first
/// enabled one it finds; a scene without one is lit by a default sun.
class DirectionalLight final : public Behaviour {
public:
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;

    /// The direction the light travels (unit length).
    Vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
