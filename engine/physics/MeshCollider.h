#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// A triangle mesh given as vertices in the object's local frame and an index list, three per
/// triangle. A convex collider uses the convex hull of the vertices and may be part of a dynamic
/// body. A non-convex one is meant for static and kinematic geometry; on a dynamic body it takes
/// part in queries and triggers but not in the body's collisions, and a warning says so.
class MeshCollider final : public Collider {
public:
    bool convex = false;

    /// Replaces the mesh; it takes effect at the next physics step. Indices outside the vertex
    /// list and an incomplete last triangle are dropped, with a warning.
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

    ColliderShape Shape() const override;

private:
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
