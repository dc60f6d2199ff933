#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

/// An axis-aligned box in a mesh's own frame.
struct MeshBounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 Size() const { return max - min; }
    Vec3 Center() const { return (min + max) * 0.5f; }
};

/// Triangles to draw: one normal and one texture coordinate per position, three indices per
/// triangle. Triangles wind counter-clockwise when seen from the side their normals face.
/// The builders centre their shapes on the origin.
struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    /// A colour for each position, multiplying the colour it is drawn with; empty for white
    /// (meshes merged from surfaces of several colours have them).
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    /// The box around every position; a zero box for an empty mesh.
    MeshBounds ComputeBounds() const;

    /// A box of `size` (full edge lengths), four vertices per face so its edges stay sharp.
    static Mesh Box(Vec3 size = Vec3(1.0f));
    /// A UV sphere of `segments` around (at least 3) and `rings` from pole to pole (at least 2).
    static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    /// A capsule along Y: `height` is the whole length, caps included; a height below two radii
    /// is raised to it (a sphere). `rings` is the number of rings in each cap (at least 1).
    static Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
    /// A closed cylinder along Y of the given whole height.
    static Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    /// A flat square in the XZ plane facing +Y, `size` wide on both axes.
    static Mesh Plane(float size = 1.0f);

    /// The shared mesh of a builder by name ("Box", "Sphere", "Capsule", "Cylinder", "Plane", and
    /// the props' "Roof" and "Cone" of PropMeshes.h) with the builder's default arguments; nullptr
    /// for any other name. The meshes live for the
    /// whole process.
    static const Mesh* Builtin(std::string_view name);
};

}  // namespace engine
