#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class Transform;

/// A camera position that the camera brain may show. Among the active ones the brain shows the
/// one with the highest priority.
class VirtualCamera final : public Behaviour {
public:
    int Priority = 10;
    /// Vertical field of view in degrees.
    float FieldOfView = 60.0f;
    Ref<Transform> Follow;
    Ref<Transform> LookAt;
};

}  // namespace engine
