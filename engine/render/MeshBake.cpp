/*
 * Turns what a renderer shows into one standalone mesh: a humanoid's parts in their pose, or else
 * the renderer's single mesh, merged through worldToMesh. The collider path bakes first, then
 * copies the result into a new component.
 */
#include "engine/render/MeshBake.h"

#include "engine/animation/ProceduralHumanoid.h"
#include "engine/core/GameObject.h"
#include "engine/render/HumanoidFigure.h"

namespace engine {

Mesh BakeMesh(const MeshRenderer& renderer, const Mat4& worldToMesh) {
    const GameObject& object = renderer.gameObject();
    if (object.GetComponent<ProceduralHumanoid>() != nullptr) {
        return MergeParts(HumanoidFigure(object), worldToMesh);
    }
    const Mesh* mesh = renderer.SharedMesh();
    if (mesh == nullptr) {
        return {};
    }
    return MergeParts({{mesh, renderer.MeshToWorld()}}, worldToMesh);
}

MeshCollider& AddMeshCollider(MeshRenderer& renderer) {
    // Baking through the object's world-to-local matrix cancels its own transform, so the vertices
    // end up in the object's local frame.
    const Mesh mesh = BakeMesh(renderer, renderer.transform().worldToLocalMatrix());
    std::vector<int> triangles(mesh.indices.begin(), mesh.indices.end());
    auto& collider = renderer.gameObject().AddComponent<MeshCollider>();
    collider.SetMesh(mesh.positions, std::move(triangles));
    return collider;
}

}  // namespace engine
