#pragma once

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

/// The triangles `renderer` draws as they stand now, as one mesh in the frame that
/// `worldToMesh` maps the world to: its built-in or filter mesh placed by the renderer's size
/// and centre or, on a procedural humanoid, the figure in its current pose. The copy keeps that
/// shape however the original moves on.
Mesh BakeMesh(const MeshRenderer& renderer, const Mat4& worldToMesh);

/// Adds a non-convex MeshCollider to the renderer's object, shaped as the mesh it draws.
MeshCollider& AddMeshCollider(MeshRenderer& renderer);

}  // namespace engine
