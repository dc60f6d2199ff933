#pragma once

// Queries of the current world's navigation mesh.
//
//   NavMeshPath path;
//   if (NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path)) { ... path.corners ... }
//   NavMeshHit hit;
//   NavMesh::SamplePosition(point, hit, 2.0f, NavMesh::AllAreas);   // nearest point on the mesh
//   NavMesh::IsReady();          // a mesh of the loaded scenes is in place
//   NavMesh::WaitUntilReady();   // blocks until the build in flight is in place (fixed-frame runs)
//   NavMesh::Rebuild();          // builds again from the loaded scenes (geometry made in code)
//
// The mesh is built from the loaded scenes' static colliders (triggers left out) and the meshes
// that a NavMeshModifier marks walkable, with the NavMeshSettings of the first scene that has
// one. What moves is never part of it, neither ground nor obstacle, modifier or not: an object
// is left out whole when it or an object above it
//   - has a Rigidbody, dynamic or kinematic (vehicles, platforms, props that fall or are carried),
//   - has a NavMeshAgent or an Animator (characters, and whatever else is animated),
//   - or is tagged "Player".
// So a character's capsule never cuts a hole where it happened to stand during a build, and a
// platform or door that should shape the mesh is made of plain colliders without a body. It is
// built again on a worker thread whenever a scene is loaded or unloaded; until a build is in
// place, queries find no path. Areas are numbered 0 to 15: 0 "Walkable", 1 "Not Walkable" (never
// part of the mesh), 2 "Jump"; an area mask has bit i set for area i.

#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete,  ///< the path ends at the destination
    PathPartial,   ///< the destination cannot be reached; the path ends as close as it gets
    PathInvalid,   ///< no path: no mesh, or the start is not on it
};

/// The result of a path query: the points where the straight route turns, from the start (on
/// the mesh) to the end, both included.
class NavMeshPath {
public:
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vec3> corners;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

/// Where a point query met the mesh.
struct NavMeshHit {
    Vec3 position{0.0f};  ///< the nearest point on the mesh
    float distance = 0;   ///< from the query point to `position`
    int area = 0;         ///< area of the polygon there
    bool hit = false;
};

/// The mesh as triangles, for drawing and checks: three indices per triangle, with the area of
/// each triangle.
struct NavMeshTriangulation {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::vector<int> areas;
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;
    static constexpr int kWalkableArea = 0;
    static constexpr int kNotWalkableArea = 1;
    static constexpr int kJumpArea = 2;
    static constexpr int kMaxAreas = 16;

    /// Finds the route from `from` to `to` over the areas in `areaMask`. Both ends are first
    /// moved to the nearest point on the mesh within a short distance (a few agent heights up
    /// and down, a few radii across). True when a path was found (complete or partial); `path`
    /// holds it. False, with status PathInvalid and no corners, when there is no mesh or the
    /// start is not on it.
    static bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path);
    /// The nearest point on the mesh within `maxDistance` of `position`. False, with hit false,
    /// when there is none.
    static bool SamplePosition(Vec3 position, NavMeshHit& hit, float maxDistance, int areaMask);
    /// The mesh now in use; empty when there is none.
    static NavMeshTriangulation CalculateTriangulation();

    /// True when no build is in flight and the mesh in place was built from the loaded scenes.
    static bool IsReady();
    /// Blocks until any build in flight is done and put in place. Runs of fixed frames call it
    /// after every frame so that they play the same on every machine.
    static void WaitUntilReady();
    /// Starts a build from the loaded scenes as they are now; for geometry made in code after
    /// its scene was loaded.
    static void Rebuild();
};

}  // namespace engine
