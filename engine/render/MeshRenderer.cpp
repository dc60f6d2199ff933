/*
 * Puts a renderer on its world's RenderScene list while it is enabled, and answers what that scene
 * asks of it: which mesh to draw and where. The static at the end registers the type and its field
 * names during program start.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderScene.h"

namespace engine {

Mat4 MeshRenderer::MeshToWorld() const {
    // The mesh is scaled before it is moved, so center is not multiplied by size: a corner at x =
    // 0.5 with size 4 and center 1 lands at x = 3 in the object's space.
    return transform().localToWorldMatrix() * TRS(center, kQuatIdentity, size);
}

std::shared_ptr<const Mesh> MeshRenderer::FilterMesh() const {
    const auto* filter = gameObject().GetComponent<MeshFilter>();
    return filter != nullptr ? filter->sharedMesh : nullptr;
}

const Mesh* MeshRenderer::SharedMesh() const {
    if (const std::shared_ptr<const Mesh> own = FilterMesh()) {
        // The local pointer ends here, so the result stays valid only while the filter or another
        // owner holds the mesh.
        return own.get();
    }
    return Mesh::Builtin(mesh);
}

void MeshRenderer::OnEnable() {
    gameObject().scene().World().System<RenderScene>().Add(*this);
}

void MeshRenderer::OnDisable() {
    if (auto* scene = gameObject().scene().World().FindSystem<RenderScene>()) {
        scene->Remove(*this);
    }
}

namespace {
const bool kRegistered =
    RegisterType<MeshRenderer, Behaviour>("MeshRenderer", [](TypeBuilder<MeshRenderer>& t) {
        t.Field("mesh", &MeshRenderer::mesh)
            .Field("size", &MeshRenderer::size)
            .Field("center", &MeshRenderer::center)
            .Field("castShadows", &MeshRenderer::castShadows)
            .Field("color", &MeshRenderer::material, &Material::color)
            .Field("texture", &MeshRenderer::material, &Material::texture)
            .Field("textureSize", &MeshRenderer::material, &Material::textureSize)
            .Field("transparent", &MeshRenderer::material, &Material::transparent)
            .Field("additive", &MeshRenderer::material, &Material::additive);
    });
}  // namespace

}  // namespace engine
