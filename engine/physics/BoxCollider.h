#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box: `size` is the full edge length on each local axis, centred on `center`. Both are in
/// the object's local frame, so the transform's scale applies.
class BoxCollider final : public Collider {
public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};

    ColliderShape Shape() const override {
        ColliderShape shape;
        shape.kind = ColliderShape::Kind::Box;
        shape.center = center;
        shape.size = size;
        return shape;
    }
};

}  // namespace engine
