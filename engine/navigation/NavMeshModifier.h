#pragma once

// NavMeshModifier: marks what an object (and, with applyToChildren, everything below it) is to
// the navigation mesh.
//
//   { "type": "NavMeshModifier", "ignoreFromBuild": true }        // not part of the mesh at all
//   { "type": "NavMeshModifier", "overrideArea": true, "area": 1 } // an obstacle: never walked
//   { "type": "NavMeshModifier" }  // walkable, its MeshRenderers' meshes count as well
//
// Static colliders are part of the build without a modifier, in area 0 ("Walkable"). Meshes of
// MeshRenderers count only below a modifier that is not ignored. The nearest modifier above an
// object wins. What moves (a body, an agent, an animator or the "Player" tag on the object or
// above it; see NavMesh.h) is left out whatever its modifier says.

#include "engine/core/Behaviour.h"

namespace engine {

class NavMeshModifier final : public Behaviour {
public:
    bool ignoreFromBuild = false;
    bool overrideArea = false;
    int area = 0;  ///< 0 "Walkable", 1 "Not Walkable", 2 "Jump", up to 15; others count as 0
    bool applyToChildren = true;

    /// Makes sure the world builds a navigation mesh for the scene.
    void OnEnable() override;
};

}  // namespace engine
