#pragma once

// The navigation mesh build: gathering a world's geometry on the main thread, and turning it
// into a Detour mesh on any thread. Only the navigation module includes this header.

#include <memory>
#include <string>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>

#include "engine/core/Result.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::nav_detail {

/// The build's settings, clamped into ranges Recast accepts.
struct BuildSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentClimb = 0.35f;
    float agentSlope = 45.0f;
    float cellSize = 0.1f;
    float minRegionArea = 1.0f;
};

/// World-space triangles with the area of each: a Recast area id (1 + the area index for
/// walkable surfaces, 0 for surfaces that only block).
struct BuildInput {
    BuildSettings settings;
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle
    std::vector<unsigned char> areas;

    int TriangleCount() const { return static_cast<int>(areas.size()); }
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct BuiltMesh {
    BuildSettings settings;
    NavMeshPtr mesh;  // null when there was nothing to walk on
};

/// Turns shapes into build triangles: each triangle walkable in its area when its top faces up
/// no steeper than the agents' slope, otherwise an obstacle.
class GeometryCollector {
public:
    explicit GeometryCollector(BuildInput& input);

    /// World-space points and three indices per triangle, wound as the mesh builders wind.
    void Add(const std::vector<Vec3>& points, const std::vector<int>& indices, int area);
    /// Builder shapes centred on the origin of `toWorld`.
    void AddBox(Vec3 size, const Mat4& toWorld, int area);
    void AddSphere(float radius, const Mat4& toWorld, int area);
    /// Along the local Y axis of `toWorld`.
    void AddCapsule(float radius, float height, const Mat4& toWorld, int area);
    /// The meshes of the object's enabled MeshRenderers.
    void AddRenderers(const GameObject& object, int area);

private:
    BuildInput& input_;
    float cosSlope_ = 0.7f;
};

/// The geometry of the world's loaded scenes as the navigation mesh sees it.
BuildInput GatherGeometry(World& world);
/// The Recast and Detour build, in square tiles built side by side on as many threads as the
/// machine has cores; returns when all are done. Never throws for odd geometry: what cannot be
/// built gives the reason instead; geometry with no triangles gives a mesh without polygons.
Result<BuiltMesh> BuildNavMesh(const BuildInput& input);

/// The Detour polygon flag of an area index, and the flags of an area mask.
inline unsigned short AreaFlag(int area) {
    return static_cast<unsigned short>(1u << area);
}
unsigned short FlagsOfMask(int areaMask);

}  // namespace engine::nav_detail
