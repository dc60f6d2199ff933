/*
 * Runs each mesh builder through one table of expected counts and bounds, then through checks that
 * hold for any drawable mesh: matching array lengths, indices in range, unit normals and outward
 * winding. The builders' limits are in the table too, such as a capsule shorter than its caps. Two
 * smaller tests cover the lookup of shared meshes by name and the bounds of a mesh without
 * vertices.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/PropMeshes.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::Mesh;
using engine::Vec3;

// One row of the table: how to build a mesh, and the vertex count, triangle count and bounding box
// it must come out with.
struct BuilderCase {
    std::string name;
    std::function<Mesh()> build;
    int vertices;
    int triangles;
    Vec3 min;
    Vec3 max;
};

TEST(Mesh, BuildersMakeConsistentOutwardFacingShapesOfTheAskedSize) {
    // The counts are spelled out as sums to show their origin. A sphere of 24 segments and 16
    // rings has 17 rows of 25 vertices, as the first column is repeated at the seam, and 16 * 24
    // quads of two triangles. A sphere asked for with 1 and 1 is raised to 3 segments and 2 rings;
    // its three corners at 0, 120 and 240 degrees explain the lopsided box from -0.5 to 1.
    const std::vector<BuilderCase> cases = {
        {"box", [] { return Mesh::Box(Vec3(2, 3, 4)); }, 24, 12, {-1, -1.5f, -2}, {1, 1.5f, 2}},
        {"plane", [] { return Mesh::Plane(2.0f); }, 4, 2, {-1, 0, -1}, {1, 0, 1}},
        {"sphere", [] { return Mesh::Sphere(0.5f, 24, 16); }, 17 * 25, 16 * 24 * 2, Vec3(-0.5f),
         Vec3(0.5f)},
        {"cylinder", [] { return Mesh::Cylinder(0.5f, 1.0f, 24); }, 2 * 25 + 2 * 26, 48 + 48,
         Vec3(-0.5f), Vec3(0.5f)},
        {"capsule",
         [] { return Mesh::Capsule(0.5f, 2.0f, 24, 8); },
         18 * 25,
         17 * 24 * 2,
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f}},
        {"capsule shorter than its caps is a sphere", [] { return Mesh::Capsule(0.5f, 0.4f); },
         18 * 25, 17 * 24 * 2, Vec3(-0.5f), Vec3(0.5f)},
        {"too few segments are raised",
         [] { return Mesh::Sphere(1.0f, 1, 1); },
         3 * 4,
         2 * 3 * 2,
         {-0.5f, -1, -0.866f},
         {1, 1, 0.866f}},
        {"gable roof", [] { return engine::GableRoofMesh(); }, 4 + 4 + 3 + 3 + 4, 2 + 2 + 1 + 1 + 2,
         Vec3(-0.5f), Vec3(0.5f)},
        {"cone", [] { return engine::ConeMesh(16); }, 16 * 3 + 1 + 17, 16 + 16, Vec3(-0.5f),
         Vec3(0.5f)},
        {"cone with too few segments",
         [] { return engine::ConeMesh(2); },
         3 * 3 + 1 + 4,
         3 + 3,
         {-0.25f, -0.5f, -0.433f},
         {0.5f, 0.5f, 0.433f}},
    };
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh mesh = c.build();
        EXPECT_EQ(mesh.vertexCount(), c.vertices);
        EXPECT_EQ(mesh.triangleCount(), c.triangles);
        // Positions, normals and uvs are parallel arrays read by one index, so a length that
        // differs would pair a vertex with the wrong data or none.
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (const std::uint32_t i : mesh.indices) {
            ASSERT_LT(i, mesh.positions.size());
        }
        for (const Vec3& n : mesh.normals) {
            ASSERT_NEAR(engine::Length(n), 1.0f, 1e-4f);
        }
        const engine::MeshBounds bounds = mesh.ComputeBounds();
        EXPECT_TRUE(testing_support::Near(bounds.min, c.min, 1e-3f));
        EXPECT_TRUE(testing_support::Near(bounds.max, c.max, 1e-3f));
        // Every triangle with an area winds about the normals of its corners, as the renderer's
        // face culling expects.
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const Vec3 a = mesh.positions[mesh.indices[t]];
            const Vec3 b = mesh.positions[mesh.indices[t + 1]];
            const Vec3 d = mesh.positions[mesh.indices[t + 2]];
            // The cross product points to the side the triangle faces, and its length is twice the
            // area, so a length near 0 means there is no facing to check.
            const Vec3 face = engine::Cross(b - a, d - a);
            if (engine::Length(face) < 1e-5f) {
                continue;  // the slivers at the poles, the empty band of a capsule without a body
            }
            // Adding up the three corner normals gives the rough outward direction; the face has
            // to point the same way, which a positive dot product shows even on curved shapes.
            const Vec3 normals = mesh.normals[mesh.indices[t]] + mesh.normals[mesh.indices[t + 1]] +
                                 mesh.normals[mesh.indices[t + 2]];
            ASSERT_GT(engine::Dot(face, normals), 0.0f) << "triangle " << t / 3;
        }
    }
}

TEST(Mesh, BuiltinMeshesAreSharedByNameAndUnknownNamesHaveNone) {
    for (const char* name : {"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Roof", "Cone"}) {
        SCOPED_TRACE(name);
        const Mesh* mesh = Mesh::Builtin(name);
        ASSERT_NE(mesh, nullptr);
        // The same pointer both times: callers can compare meshes by address, as the tests of the
        // render scene do.
        EXPECT_EQ(Mesh::Builtin(name), mesh);
        EXPECT_GT(mesh->triangleCount(), 0);
    }
    EXPECT_EQ(Mesh::Builtin("box"), nullptr);
    EXPECT_EQ(Mesh::Builtin(""), nullptr);
}

TEST(Mesh, EmptyMeshHasZeroBounds) {
    const engine::MeshBounds bounds = Mesh{}.ComputeBounds();
    EXPECT_EQ(bounds.min, Vec3(0.0f));
    EXPECT_EQ(bounds.max, Vec3(0.0f));
}

}  // namespace
