#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere of `radius` about `center`. A non-uniform scale uses its largest axis.
class SphereCollider final : public Collider {
public:
    Vec3 center{0.0f};
    float radius = 0.5f;

    ColliderShape Shape() const override {
        ColliderShape shape;
        shape.kind = ColliderShape::Kind::Sphere;
        shape.center = center;
        shape.radius = radius;
        return shape;
    }
};

}  // namespace engine
