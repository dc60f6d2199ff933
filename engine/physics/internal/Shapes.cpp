/*
 * Turns a collider's shape description and world scale into a physics-library shape held by its
 * proxy. BuildShape picks a maker by kind, and the result replaces the proxy's old shape, so
 * nothing in the library's world may still use that one. Scale is baked into the dimensions or
 * vertices here, because the transforms used later carry only position and rotation. Triangle
 * meshes also keep their vertex and index arrays in the proxy.
 */
#include "engine/physics/internal/Shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::physics_detail {
namespace {

// Collision margin of hulls and triangle meshes. The library's default (4 cm) would keep bodies
// visibly above a mesh floor; boxes, spheres and capsules keep their margin inside the shape.
constexpr float kMeshMargin = 0.01f;
constexpr float kDefaultBoxMargin = 0.04f;
// Floor for half extents and radii, so that a zero size or scale still gives a shape with some
// volume.
constexpr float kMinimumExtent = 1e-4f;

std::unique_ptr<btCollisionShape> MakeBox(const ColliderShape& shape, Vec3 scale) {
    const Vec3 half = glm::max(glm::abs(shape.size * scale) * 0.5f, Vec3(kMinimumExtent));
    // For size (2, 0.04, 1) at scale 1 the half extents are (1, 0.02, 0.5), and the margin below
    // becomes min(0.04, 0.5 * 0.02) = 0.01.
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // The margin lies inside a box, so it must not exceed the thinnest half extent.
    box->setMargin(std::min(kDefaultBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

std::unique_ptr<btCollisionShape> MakeSphere(const ColliderShape& shape, Vec3 scale) {
    const Vec3 s = glm::abs(scale);
    // A sphere cannot be stretched, so the largest axis scale counts: radius 0.5 at scale (1, -3,
    // 2) gives 1.5.
    const float radius = std::abs(shape.radius) * std::max({s.x, s.y, s.z});
    return std::make_unique<btSphereShape>(std::max(radius, kMinimumExtent));
}

std::unique_ptr<btCollisionShape> MakeCapsule(const ColliderShape& shape, Vec3 scale,
                                              const std::string& where) {
    int axis = shape.direction;
    if (axis < 0 || axis > 2) {
        Log::Warning("CapsuleCollider on '" + where + "': direction " + std::to_string(axis) +
                     " is not 0 (X), 1 (Y) or 2 (Z); using 1 (Y).");
        axis = 1;
    }
    const Vec3 s = glm::abs(scale);
    // The two axes across the capsule scale its radius, the axis along it scales its height. With
    // direction 1, radius 0.5, height 2 and scale (1, 2, 3), the radius is 0.5 * 3 = 1.5, the
    // height 4 and the straight part 4 - 3 = 1. A height below twice the radius leaves no straight
    // part, only a sphere.
    const float radiusScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float radius = std::max(std::abs(shape.radius) * radiusScale, kMinimumExtent);
    const float height = std::abs(shape.height) * s[axis];
    // The library's capsule height is the straight part between the two caps.
    const float straight = std::max(0.0f, height - 2.0f * radius);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, straight);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, straight);
        default:
            return std::make_unique<btCapsuleShape>(radius, straight);
    }
}

std::unique_ptr<btCollisionShape> MakeMesh(ColliderProxy& proxy, const ColliderShape& shape,
                                           Vec3 scale) {
    // The old shape may still point into these arrays, so it must be out of the world before they
    // are cleared.
    proxy.meshArrays.reset();
    proxy.meshVertices.clear();
    proxy.meshIndices.clear();
    if (shape.vertices == nullptr || shape.vertices->empty()) {
        return nullptr;
    }
    proxy.meshVertices.reserve(shape.vertices->size());
    for (const Vec3& v : *shape.vertices) {
        proxy.meshVertices.push_back(ToBt(v * scale));
    }
    if (shape.convex) {
        // The hull copies the points; the triangle mesh further down reads the proxy's arrays in
        // place, so those must stay unchanged as long as it is in use.
        auto hull = std::make_unique<btConvexHullShape>(proxy.meshVertices[0].m_floats,
                                                        static_cast<int>(proxy.meshVertices.size()),
                                                        static_cast<int>(sizeof(btVector3)));
        hull->setMargin(kMeshMargin);
        return hull;
    }
    // MeshCollider::SetMesh has dropped indices outside the vertex list already.
    proxy.meshIndices = *shape.triangles;
    // Integer division drops an incomplete last triangle: 7 indices make 2 triangles.
    const int triangleCount = static_cast<int>(proxy.meshIndices.size() / 3);
    if (triangleCount == 0) {
        return nullptr;
    }
    proxy.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
        triangleCount, proxy.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(proxy.meshVertices.size()), proxy.meshVertices[0].m_floats,
        static_cast<int>(sizeof(btVector3)));
    auto mesh = std::make_unique<btBvhTriangleMeshShape>(proxy.meshArrays.get(), true);
    mesh->setMargin(kMeshMargin);
    return mesh;
}

}  // namespace

void BuildShape(ColliderProxy& proxy, const ColliderShape& shape, Vec3 scale,
                const std::string& where) {
    // Recorded even when no shape results, so that an empty mesh is not built again on each sync.
    proxy.built = shape;
    proxy.builtScale = scale;
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            proxy.shape = MakeBox(shape, scale);
            break;
        case ColliderShape::Kind::Sphere:
            proxy.shape = MakeSphere(shape, scale);
            break;
        case ColliderShape::Kind::Capsule:
            proxy.shape = MakeCapsule(shape, scale, where);
            break;
        case ColliderShape::Kind::Mesh:
            proxy.shape = MakeMesh(proxy, shape, scale);
            break;
    }
    // Mesh vertices already hold their offset from the object. The centre of the other kinds stays
    // unscaled here; TransformPoint scales it when the shape is placed.
    proxy.localCenter = shape.kind == ColliderShape::Kind::Mesh ? Vec3(0.0f) : shape.center;
    proxy.hasShape = proxy.shape != nullptr;
    if (proxy.shape) {
        // Lets a hit on a compound's child be traced back to its collider.
        proxy.shape->setUserPointer(&proxy);
    }
}

float BoundingVolume(const btCollisionShape& shape) {
    btVector3 min;
    btVector3 max;
    shape.getAabb(btTransform::getIdentity(), min, max);
    const btVector3 size = max - min;
    // The floor keeps a sum of weights above zero even for tiny shapes. Being a box volume, it
    // gives a sphere of radius 0.5 the weight 1, the same as a unit cube.
    return std::max(size.x() * size.y() * size.z(), 1e-9f);
}

}  // namespace engine::physics_detail
