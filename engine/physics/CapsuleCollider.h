#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along a local axis (`direction` 0 = X, 1 = Y, 2 = Z). `height` is the full length
/// from end to end, caps included; a height below twice the radius gives a sphere. The scale
/// along the axis stretches the height, the larger of the other two the radius.
class CapsuleCollider final : public Collider {
public:
    Vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape Shape() const override {
        ColliderShape shape;
        shape.kind = ColliderShape::Kind::Capsule;
        shape.center = center;
        shape.radius = radius;
        shape.height = height;
        shape.direction = direction;
        return shape;
    }
};

}  // namespace engine
