// The build's triangles from the mesh builders' shapes and from mesh renderers. Kept apart
// from the collider code, whose bounds type shares its name with the meshes'.
#include <recastnavigation/Recast.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/internal/NavMeshBuild.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine::nav_detail {
namespace {

// Recast reads a triangle's top from its winding (counter-clockwise seen from above, in its
// own axes); the builders' floor tells whether their winding agrees.
float WindingSign() {
    // Computed once, on the first call, from the floor's first triangle. Points (0,0,0), (0,0,1),
    // (1,0,0) have edges (0,0,1) and (1,0,0), whose cross product is (0,1,0), giving 1; swapping
    // the last two points gives -1.
    static const float sign = [] {
        const Mesh plane = Mesh::Plane();
        const Vec3 a = plane.positions[plane.indices[0]];
        const Vec3 b = plane.positions[plane.indices[1]];
        const Vec3 c = plane.positions[plane.indices[2]];
        return glm::cross(b - a, c - a).y >= 0.0f ? 1.0f : -1.0f;
    }();
    return sign;
}

void AddMesh(GeometryCollector& out, const Mesh& mesh, const Mat4& toWorld, int area) {
    std::vector<Vec3> points;
    points.reserve(mesh.positions.size());
    for (const Vec3& p : mesh.positions) {
        // The w of 1 makes the matrix's translation apply, so Add receives world-space points.
        points.push_back(Vec3(toWorld * Vec4(p, 1.0f)));
    }
    const std::vector<int> indices(mesh.indices.begin(), mesh.indices.end());
    out.Add(points, indices, area);
}

}  // namespace

float SnapToGrid(float v) {
    // At 8192 m and beyond a float's step is 1/1024 m or more: the value is on the grid already
    // (and scaling it could overflow).
    if (!(std::abs(v) < 8192.0f)) {
        return v;
    }
    return std::round(v * kVertexGrid) / kVertexGrid;
}

// The slope limit becomes a cosine once, so later changes to the settings have no effect here.
// `input` is held by reference and must outlive the collector.
GeometryCollector::GeometryCollector(BuildInput& input)
    : input_(input), cosSlope_(std::cos(glm::radians(input.settings.agentSlope))) {
}

void GeometryCollector::Add(const std::vector<Vec3>& points, const std::vector<int>& indices,
                            int area) {
    const int base = static_cast<int>(input_.vertices.size() / 3);
    std::vector<Vec3> snapped;
    snapped.reserve(points.size());
    for (const Vec3& p : points) {
        snapped.push_back(Vec3(SnapToGrid(p.x), SnapToGrid(p.y), SnapToGrid(p.z)));
        input_.vertices.insert(input_.vertices.end(),
                               {snapped.back().x, snapped.back().y, snapped.back().z});
    }
    const float sign = WindingSign();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3 a = snapped[static_cast<size_t>(indices[i])];
        const Vec3 b = snapped[static_cast<size_t>(indices[i + 1])];
        const Vec3 c = snapped[static_cast<size_t>(indices[i + 2])];
        const Vec3 n = glm::cross(b - a, c - a) * sign;
        const float length = glm::length(n);
        if (!(length > 1e-12f)) {
            continue;  // degenerate, or not finite
        }
        const int second = sign > 0.0f ? 1 : 2;
        input_.triangles.insert(
            input_.triangles.end(),
            {base + indices[i], base + indices[i + second], base + indices[i + 3 - second]});
        const bool walkable = area != NavMesh::kNotWalkableArea && n.y / length > cosSlope_;
        input_.areas.push_back(walkable ? static_cast<unsigned char>(area + 1) : RC_NULL_AREA);
    }
}

void GeometryCollector::AddBox(Vec3 size, const Mat4& toWorld, int area) {
    AddMesh(*this, Mesh::Box(size), toWorld, area);
}

void GeometryCollector::AddSphere(float radius, const Mat4& toWorld, int area) {
    AddMesh(*this, Mesh::Sphere(radius, 12, 8), toWorld, area);
}

void GeometryCollector::AddCapsule(float radius, float height, const Mat4& toWorld, int area) {
    AddMesh(*this, Mesh::Capsule(radius, height, 12, 3), toWorld, area);
}

void GeometryCollector::AddRenderers(const GameObject& object, int area) {
    for (const MeshRenderer* renderer : object.GetComponents<MeshRenderer>()) {
        const Mesh* mesh = renderer->SharedMesh();
        if (renderer->enabled() && mesh != nullptr) {
            AddMesh(*this, *mesh, renderer->MeshToWorld(), area);
        }
    }
}

}  // namespace engine::nav_detail
