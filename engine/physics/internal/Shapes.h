#pragma once

// Engine-internal: turns a collider's shape description into a physics-library shape.

#include <string>

#include "engine/physics/internal/Simulation.h"

namespace engine::physics_detail {

/// Builds `proxy.shape` (and the mesh data it points into) from `shape` at world `scale`, and
/// records what it was built from. A mesh without vertices or triangles gives no shape
/// (proxy.hasShape false). `where` names the collider in warnings.
void BuildShape(ColliderProxy& proxy, const ColliderShape& shape, Vec3 scale,
                const std::string& where);

/// Volume of the shape's local bounding box, for weighting the centre of mass.
float BoundingVolume(const btCollisionShape& shape);

}  // namespace engine::physics_detail
