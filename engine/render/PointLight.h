#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

/// A lamp: light spreading from its object's position in every direction, strongest at the
/// lamp and fading smoothly to nothing at `range`. It casts no shadow. The renderer lights each
/// frame with the lamps nearest the camera whose reach can be seen (RenderScene), and each mesh
/// with at most four of those that reach it, so a scene may hold many of them at the cost of a
/// few.
class PointLight final : public Behaviour {
public:
    Color color{1.0f, 0.85f, 0.65f, 1.0f};
    float intensity = 1.0f;
    /// Metres from the lamp at which its light has faded out.
    float range = 6.0f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
