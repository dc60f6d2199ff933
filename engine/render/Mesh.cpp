/*
 * Builds the basic shapes as indexed triangles and hands out shared copies of them by name. The
 * round shapes are stacks of rings, added from the bottom up, which AddGridTriangles then joins
 * into a skin; discs close the cylinder's ends. The helpers append to the mesh they are given, so
 * a start index must be taken before the vertices it refers to are added. Ring direction, row
 * order and winding depend on each other: changing one alone turns the triangles' faces inward.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/render/PropMeshes.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// The index the next added vertex will get.
std::uint32_t Index(const Mesh& mesh) {
    return static_cast<std::uint32_t>(mesh.positions.size());
}

// Grows the three arrays together, so that one index fits them all; colors stays empty, which
// draws as white.
void AddVertex(Mesh& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
}

/// A grid of (rows + 1) x (columns + 1) vertices already added from `first`, row by row; adds
/// two triangles per cell. Rows run along `v`, columns along `u`; `flip` swaps the winding.
void AddGridTriangles(Mesh& mesh, std::uint32_t first, int rows, int columns, bool flip) {
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The cell's corners: a and b on this row, d and e above them on the next. With first
            // 0 and 3 columns the stride is 4, so the first cell has 0, 1, 4 and 5 and, unflipped,
            // gives the triangles (0, 4, 1) and (1, 4, 5).
            const std::uint32_t a =
                first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
            const std::uint32_t b = a + 1;
            const std::uint32_t d = a + stride;
            const std::uint32_t e = d + 1;
            if (flip) {
                mesh.indices.insert(mesh.indices.end(), {a, b, d, b, e, d});
            } else {
                mesh.indices.insert(mesh.indices.end(), {a, d, b, b, d, e});
            }
        }
    }
}

/// A ring of vertices at height y with radius r and the given normal tilt (ny, in [-1, 1]).
void AddRing(Mesh& mesh, int segments, float y, float radius, float normalY, float v) {
    // The horizontal share that makes the normal unit length: a normalY of 0.6 leaves 0.8. The
    // clamp keeps a normalY rounded slightly past 1 from giving the root of a negative number.
    const float normalXZ = std::sqrt(std::max(0.0f, 1.0f - normalY * normalY));
    // Runs to `segments` inclusive: the last vertex repeats the first one's place with u = 1
    // instead of 0, so the texture closes without running backwards over the last segment. This is
    // also why a row has columns + 1 vertices.
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const float angle = u * 2.0f * kPi;
        const Vec3 around(std::cos(angle), 0.0f, std::sin(angle));
        AddVertex(mesh, Vec3(around.x * radius, y, around.z * radius),
                  Vec3(around.x * normalXZ, normalY, around.z * normalXZ), Vec2(u, v));
    }
}

/// A flat disc at height y facing up (+1) or down (-1).
void AddDisc(Mesh& mesh, int segments, float y, float radius, float facing) {
    // The disc has its own rim vertices even where a ring already stands, since their normals
    // point along Y and the edge must stay sharp.
    const std::uint32_t centre = Index(mesh);
    AddVertex(mesh, Vec3(0.0f, y, 0.0f), Vec3(0.0f, facing, 0.0f), Vec2(0.5f));
    for (int s = 0; s <= segments; ++s) {
        const float angle = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
        const Vec2 xz(std::cos(angle), std::sin(angle));
        AddVertex(mesh, Vec3(xz.x * radius, y, xz.y * radius), Vec3(0.0f, facing, 0.0f),
                  Vec2(0.5f) + xz * 0.5f);
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t a = centre + 1 + s;
        // The rim runs from +X towards +Z, which is clockwise seen from above, so the upward disc
        // takes its rim vertices in reverse.
        if (facing > 0.0f) {
            mesh.indices.insert(mesh.indices.end(), {centre, a + 1, a});
        } else {
            mesh.indices.insert(mesh.indices.end(), {centre, a, a + 1});
        }
    }
}

}  // namespace

MeshBounds Mesh::ComputeBounds() const {
    if (positions.empty()) {
        return {};
    }
    // Starts from a real position, not from zero, or a mesh lying away from the origin would get a
    // box stretched to reach it.
    MeshBounds bounds{positions.front(), positions.front()};
    for (const Vec3& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

Mesh Mesh::Box(Vec3 size) {
    Mesh mesh;
    const Vec3 half = size * 0.5f;
    // Each face: its normal and two in-plane axes whose cross product is the normal, so the
    // corners below go counter-clockwise seen from outside.
    struct Face {
        Vec3 normal, u, v;
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Face& face : faces) {
        const std::uint32_t first = Index(mesh);
        const Vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& c : corners) {
            // A corner of the cube from -1 to 1, scaled by the half size. For size (2, 4, 6) the
            // first corner of the +X face is (1, -1, -1), placed at (1, -2, -3).
            const Vec3 p = face.normal + face.u * c.x + face.v * c.y;
            AddVertex(mesh, p * half, face.normal, (c + Vec2(1.0f)) * 0.5f);
        }
        mesh.indices.insert(mesh.indices.end(),
                            {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    return mesh;
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Mesh mesh;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = v * kPi;  // 0 at the bottom pole
        // Negated so that the rings climb from the bottom, as the winding needs. On the unit
        // sphere this height is also the normal's Y. Each pole is a whole ring shrunk to a point,
        // so one triangle of each cell there has no area.
        const float y = -std::cos(polar);
        AddRing(mesh, segments, y * radius, std::sin(polar) * radius, y, v);
    }
    AddGridTriangles(mesh, 0, rings, segments, false);
    return mesh;
}

Mesh Mesh::Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // Half the straight part between the caps: 0.5 for the default radius 0.5 and height 2. A
    // height below two radii gives 0, and the caps meet as a sphere.
    const float halfBody = std::max(0.0f, height * 0.5f - radius);
    Mesh mesh;
    // Rings from the bottom pole to the top pole: the lower cap, then the upper cap shifted up;
    // the band between the two equators is the cylindrical body.
    const int total = 2 * rings + 1;
    for (int r = 0; r <= total; ++r) {
        const bool upper = r > rings;
        // The equator is built twice, once for each cap. With 8 rings, r = 8 and r = 9 both use
        // cap ring 8, a polar angle of half pi, at heights -halfBody and +halfBody.
        const int capRing = upper ? r - 1 : r;
        const float polar = static_cast<float>(capRing) / static_cast<float>(2 * rings) * kPi;
        const float ny = -std::cos(polar);
        const float y = ny * radius + (upper ? halfBody : -halfBody);
        // Follows the height, not the ring number, so the texture is not squeezed on the body: the
        // default capsule's equators get 0.25 and 0.75.
        const float v = (y + halfBody + radius) / (2.0f * (halfBody + radius));
        AddRing(mesh, segments, y, std::sin(polar) * radius, ny, v);
    }
    AddGridTriangles(mesh, 0, total, segments, false);
    return mesh;
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float half = height * 0.5f;
    Mesh mesh;
    // The wall's rings come first because the grid below counts its vertices from 0; the discs
    // find their own start.
    AddRing(mesh, segments, -half, radius, 0.0f, 0.0f);
    AddRing(mesh, segments, half, radius, 0.0f, 1.0f);
    AddGridTriangles(mesh, 0, 1, segments, false);
    AddDisc(mesh, segments, half, radius, 1.0f);
    AddDisc(mesh, segments, -half, radius, -1.0f);
    return mesh;
}

Mesh Mesh::Plane(float size) {
    Mesh mesh;
    const float h = size * 0.5f;
    // Rows run along Z and columns along X, the order in which the unflipped grid faces up.
    AddVertex(mesh, Vec3(-h, 0, -h), kUp, Vec2(0, 0));
    AddVertex(mesh, Vec3(h, 0, -h), kUp, Vec2(1, 0));
    AddVertex(mesh, Vec3(-h, 0, h), kUp, Vec2(0, 1));
    AddVertex(mesh, Vec3(h, 0, h), kUp, Vec2(1, 1));
    AddGridTriangles(mesh, 0, 1, 1, false);
    return mesh;
}

const Mesh* Mesh::Builtin(std::string_view name) {
    // Built once, before any thread could race for them.
    static const std::map<std::string, Mesh, std::less<>> kMeshes = {
        {"Box", Box()},           {"Sphere", Sphere()}, {"Capsule", Capsule()},
        {"Cylinder", Cylinder()}, {"Plane", Plane()},   {"Roof", GableRoofMesh()},
        {"Cone", ConeMesh()},
    };
    auto it = kMeshes.find(name);
    return it == kMeshes.end() ? nullptr : &it->second;
}

}  // namespace engine
