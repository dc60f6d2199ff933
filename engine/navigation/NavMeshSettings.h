#pragma once

// NavMeshSettings: the scene data that the navigation mesh is built with.
//
//   { "type": "NavMeshSettings", "agentRadius": 0.3, "agentHeight": 1.8, "agentClimb": 0.35,
//     "agentSlope": 45, "cellSize": 0.1, "minRegionArea": 1 }
//
// The first enabled one found in the loaded scenes (in load order) is used; without one the
// defaults below hold, which fit the humanoid characters. Values out of range are clamped into
// one the build accepts (a cell of 0.02 to 1 m, a slope of 0 to 89 degrees, and so on).

#include "engine/core/Behaviour.h"

namespace engine {

class NavMeshSettings final : public Behaviour {
public:
    float agentRadius = 0.3f;    ///< metres kept clear of walls
    float agentHeight = 1.8f;    ///< headroom, metres
    float agentClimb = 0.35f;    ///< highest step walked up, metres
    float agentSlope = 45.0f;    ///< steepest walkable slope, degrees
    float cellSize = 0.1f;       ///< horizontal size of the voxels, metres (height: half of it)
    float minRegionArea = 1.0f;  ///< islands smaller than this, square metres, are dropped

    /// Makes sure the world builds a navigation mesh for the scene.
    void OnEnable() override;
};

}  // namespace engine
