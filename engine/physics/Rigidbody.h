#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

/// A physics body on an object. While kinematic, physics does not move it: the object is moved
/// only by code and carries the body along.
class Rigidbody final : public Component {
public:
    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    Vec3 velocity() const { return velocity_; }
    void SetVelocity(Vec3 value) { velocity_ = value; }

private:
    Vec3 velocity_{0.0f};
};

}  // namespace engine
