#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace game {

/// Spins its object about the vertical axis at 100 degrees per second of game time, keeping the
/// pitch and roll it started with.
class Rotate final : public engine::Behaviour {
public:
    /// Euler angles in degrees, taken from the object at start.
    engine::Vec3 angle{0.0f};

    void Start() override;
    void Update() override;
};

}  // namespace game
