/*
 * Bakes the model's current shape into a mesh, builds a new object that draws it, and then removes
 * this component. The new object is placed like this one, so the baked vertices and the placement
 * must agree.
 */
#include "game/props/SkinMeshToMesh.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/MeshBake.h"

namespace game {

void SkinMeshToMesh::Convert() {
    const engine::MeshRenderer& source = *skinmesh;
    const engine::Vec3 position = transform().position();
    const engine::Quat rotation = transform().rotation();
    // The placement inverted here has scale 1 because the copy below is given a position and
    // rotation but no scale. Unrotated at x = 5, the inverse takes x = 6 to 1, and the copy brings
    // it back to 6.
    auto baked = std::make_shared<const engine::Mesh>(engine::BakeMesh(
        source, glm::inverse(engine::TRS(position, rotation, engine::Vec3(1.0f)))));

    engine::World& world = gameObject().scene().World();
    engine::GameObject& copy = world.CreateObject("SkinMeshToMesh", &gameObject().scene());
    copy.transform().SetPositionAndRotation(position, rotation);
    auto& filter = copy.AddComponent<engine::MeshFilter>();
    filter.sharedMesh = std::move(baked);
    meshfilter = &filter;
    auto& renderer = copy.AddComponent<engine::MeshRenderer>();
    renderer.material = source.material;
    renderer.castShadows = source.castShadows;
    mesh = &renderer;
    // Last, because the lines above still write this component's members.
    world.Destroy(*this);
}

namespace {
const bool kRegistered = engine::RegisterType<SkinMeshToMesh, engine::Behaviour>(
    "SkinMeshToMesh", [](engine::TypeBuilder<SkinMeshToMesh>& t) {
        t.Field("skinmesh", &SkinMeshToMesh::skinmesh);
        t.Method("Convert", &SkinMeshToMesh::Convert);
    });
}  // namespace

}  // namespace game
