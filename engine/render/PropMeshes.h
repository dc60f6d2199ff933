#pragma once

#include "engine/render/Mesh.h"

namespace engine {

// Shapes for the props that scenes build towns from, sized like the other built-in meshes: each
// fits the unit box around the origin, so a MeshRenderer's `size` gives its full extents.

/// A gable roof: eaves along the bottom edges at z = -0.5 and z = +0.5, the ridge along X at the
/// top, a triangular gable at each end (x = -0.5 and x = +0.5) and a flat underside.
Mesh GableRoofMesh();

/// A cone along Y: a disc of radius 0.5 at y = -0.5 and the tip at y = +0.5, with `segments`
/// (at least 3) around; the sides are smooth-shaded, the base flat.
Mesh ConeMesh(int segments = 16);

}  // namespace engine
