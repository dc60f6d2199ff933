#pragma once

// NavMeshSystem: the world's navigation mesh and its agents; NavMesh's statics and
// NavMeshAgent reach it. Game code uses those two; tools and tests may use this directly.
//
//   system.Rebuild();          // gather the loaded scenes' geometry, build on a worker
//   system.WaitUntilReady();   // block until the build is in place
//   system.DrawDebugLines();   // the mesh's polygons as debug lines for this frame
//
// A scene read from a file may keep a baked mesh beside it (`<name>.navmesh`, written by
// BakeNavMesh): each tile of the build whose input is the one a baked tile was made from is
// taken from the file instead of being built. A missing, damaged or stale file costs only time,
// and one line in the log naming it.
//
// Builds start when the set of loaded scenes changes (the scene manager's SceneSetVersion,
// compared at every fixed step and query)
// and on Rebuild. A build that finishes is put in place on the main thread at the next fixed
// step, query or wait; the agents then move onto the new mesh and plan their paths again. When
// a scene is unloaded the old mesh goes at once, since part of what it covers is gone; when one
// is added the old mesh serves until the new one is in place.

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavMeshAgent;

class NavMeshSystem final : public WorldSystem {
public:
    explicit NavMeshSystem(World& world);
    ~NavMeshSystem() override;
    NavMeshSystem(const NavMeshSystem&) = delete;
    NavMeshSystem& operator=(const NavMeshSystem&) = delete;

    bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path);
    bool SamplePosition(Vec3 position, NavMeshHit& hit, float maxDistance, int areaMask);
    NavMeshTriangulation Triangulation();

    bool IsReady();
    void WaitUntilReady();
    void Rebuild();
    /// Meshes put in place so far (an empty scene set gives an empty mesh, and counts).
    int BuildsInstalled() const;
    struct TileCounts {
        int baked = 0;  ///< taken from the scenes' baked files
        int built = 0;
    };
    /// How the tiles of the mesh in place were made.
    TileCounts TilesInPlace() const;

    /// Adds the polygon edges of the mesh in use to this frame's debug lines.
    void DrawDebugLines();

    // Agents, through NavMeshAgent.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, Vec3 target);
    bool Warp(NavMeshAgent& agent, Vec3 position);
    void ResetPath(NavMeshAgent& agent);
    bool PathPending(const NavMeshAgent& agent) const;
    bool HasPath(const NavMeshAgent& agent) const;
    NavMeshPathStatus PathStatus(const NavMeshAgent& agent) const;
    float RemainingDistance(const NavMeshAgent& agent) const;
    bool IsOnNavMesh(const NavMeshAgent& agent) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
