#include "engine/render/PropMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

std::uint32_t AddVertex(Mesh& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(Normalize(normal));
    mesh.uvs.push_back(uv);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

/// One flat polygon (a triangle or a convex quad, corners in order round its edge) facing
/// `normal`: the corners are wound so that the face points that way whatever order they came in.
void AddFlatFace(Mesh& mesh, std::initializer_list<Vec3> corners, Vec3 normal) {
    const Vec3* c = corners.begin();
    const bool reversed = Dot(Cross(c[1] - c[0], c[2] - c[0]), normal) < 0.0f;
    std::uint32_t first = 0;
    std::uint32_t n = 0;
    for (const Vec3& p : corners) {
        // Texture coordinates from the two larger extents of the face, one unit per unit.
        const Vec3 a = glm::abs(Normalize(normal));
        const Vec2 uv = a.x >= a.y && a.x >= a.z ? Vec2(p.z, p.y)
                        : a.y >= a.z             ? Vec2(p.x, p.z)
                                                 : Vec2(p.x, p.y);
        const std::uint32_t index = AddVertex(mesh, p, normal, uv + Vec2(0.5f));
        first = n == 0 ? index : first;
        ++n;
    }
    for (std::uint32_t i = 1; i + 1 < n; ++i) {
        if (reversed) {
            mesh.indices.insert(mesh.indices.end(), {first, first + i + 1, first + i});
        } else {
            mesh.indices.insert(mesh.indices.end(), {first, first + i, first + i + 1});
        }
    }
}

}  // namespace

Mesh GableRoofMesh() {
    Mesh mesh;
    const float h = 0.5f;
    const Vec3 ridgeLeft(-h, h, 0.0f);
    const Vec3 ridgeRight(h, h, 0.0f);
    const Vec3 frontLeft(-h, -h, h);
    const Vec3 frontRight(h, -h, h);
    const Vec3 backLeft(-h, -h, -h);
    const Vec3 backRight(h, -h, -h);
    // A slope rises one unit over half a unit, so its normal leans half as far up as out.
    AddFlatFace(mesh, {frontLeft, frontRight, ridgeRight, ridgeLeft}, Vec3(0.0f, 0.5f, 1.0f));
    AddFlatFace(mesh, {backRight, backLeft, ridgeLeft, ridgeRight}, Vec3(0.0f, 0.5f, -1.0f));
    AddFlatFace(mesh, {frontLeft, ridgeLeft, backLeft}, Vec3(-1.0f, 0.0f, 0.0f));
    AddFlatFace(mesh, {frontRight, backRight, ridgeRight}, Vec3(1.0f, 0.0f, 0.0f));
    AddFlatFace(mesh, {frontLeft, backLeft, backRight, frontRight}, Vec3(0.0f, -1.0f, 0.0f));
    return mesh;
}

Mesh ConeMesh(int segments) {
    segments = std::max(segments, 3);
    Mesh mesh;
    const float radius = 0.5f;
    const float height = 1.0f;
    // The side's normal: out by the height for every unit of radius it rises by.
    auto sideNormal = [&](float angle) {
        return Vec3(std::cos(angle) * height, radius, std::sin(angle) * height);
    };
    for (int s = 0; s < segments; ++s) {
        const float a0 = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
        const float a1 = static_cast<float>(s + 1) / static_cast<float>(segments) * 2.0f * kPi;
        const float middle = (a0 + a1) * 0.5f;
        const float u0 = static_cast<float>(s) / static_cast<float>(segments);
        const float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        const std::uint32_t b0 =
            AddVertex(mesh, Vec3(std::cos(a0) * radius, -0.5f, std::sin(a0) * radius),
                      sideNormal(a0), Vec2(u0, 0.0f));
        const std::uint32_t b1 =
            AddVertex(mesh, Vec3(std::cos(a1) * radius, -0.5f, std::sin(a1) * radius),
                      sideNormal(a1), Vec2(u1, 0.0f));
        // The tip gets a vertex of its own per segment, with the normal of the segment's middle,
        // so the shading does not pinch there.
        const std::uint32_t tip = AddVertex(mesh, Vec3(0.0f, 0.5f, 0.0f), sideNormal(middle),
                                            Vec2((u0 + u1) * 0.5f, 1.0f));
        // Angles run from +X towards +Z; seen from outside that order is clockwise, so the
        // triangle goes base, tip, next base.
        mesh.indices.insert(mesh.indices.end(), {b0, tip, b1});
    }
    const std::uint32_t centre =
        AddVertex(mesh, Vec3(0.0f, -0.5f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), Vec2(0.5f));
    for (int s = 0; s <= segments; ++s) {
        const float a = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
        AddVertex(mesh, Vec3(std::cos(a) * radius, -0.5f, std::sin(a) * radius),
                  Vec3(0.0f, -1.0f, 0.0f),
                  Vec2(0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f));
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t a = centre + 1 + s;
        mesh.indices.insert(mesh.indices.end(), {centre, a, a + 1});
    }
    return mesh;
}

}  // namespace engine
