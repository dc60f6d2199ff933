/*
 * Stores a checked triangle mesh and describes it to the physics world by pointer. SetMesh filters
 * the indices, replaces both lists and raises the revision. Shape() hands out the lists' addresses
 * with that revision, so they must stay alive while a description is in use.
 */
#include "engine/physics/MeshCollider.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    const size_t given = triangles.size();
    const int vertexCount = static_cast<int>(vertices.size());
    std::vector<int> kept;
    kept.reserve(given - given % 3);
    for (size_t i = 0; i + 2 < given; i += 3) {
        const int a = triangles[i];
        const int b = triangles[i + 1];
        const int c = triangles[i + 2];
        // One bad index drops its whole triangle, so `kept` stays a multiple of three.
        if (a >= 0 && a < vertexCount && b >= 0 && b < vertexCount && c >= 0 && c < vertexCount) {
            kept.insert(kept.end(), {a, b, c});
        }
    }
    if (kept.size() != given) {
        // Counts indices, not triangles: of 7 given, one bad triangle and the odd last index make
        // 4 dropped.
        Log::Warning("MeshCollider on '" + name() + "': " + std::to_string(given - kept.size()) +
                     " of " + std::to_string(given) +
                     " triangle indices dropped (outside the vertex list or an incomplete last "
                     "triangle).");
    }
    vertices_ = std::move(vertices);
    triangles_ = std::move(kept);
    // The lists keep their addresses, so without this a comparison of old and new descriptions
    // would find no change of mesh.
    ++revision_;
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Mesh;
    shape.vertices = &vertices_;
    shape.triangles = &triangles_;
    shape.meshRevision = revision_;
    shape.convex = convex;
    return shape;
}

namespace {

const bool kRegistered = RegisterType<MeshCollider, Collider>(
    "MeshCollider", [](TypeBuilder<MeshCollider>& t) { t.Field("convex", &MeshCollider::convex); });

}  // namespace

}  // namespace engine
