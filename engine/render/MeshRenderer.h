#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Draws one of the built-in meshes on its object while it is enabled and its object active.
/// The mesh is scaled by `size` and moved by `center` in the object's local frame, and then
/// placed by the object's transform (scale included), like a collider of the same size.
///
/// A MeshFilter with a mesh on the same object takes the place of the built-in mesh.
///
/// On an object with a ProceduralHumanoid the mesh is not drawn: the material colours the
/// character's bones instead, and disabling the renderer hides the character.
class MeshRenderer final : public Behaviour {
public:
    /// A builder name: "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Roof" or "Cone". Any
    /// other name draws nothing (and RenderScene logs it once).
    std::string mesh = "Box";
    Vec3 size{1.0f};
    Vec3 center{0.0f};
    bool castShadows = true;
    Material material;

    /// The mesh of the object's MeshFilter when it holds one, else the built-in mesh named by
    /// `mesh`, or nullptr.
    const Mesh* SharedMesh() const;
    /// The MeshFilter's mesh, or empty when the renderer draws a built-in mesh.
    std::shared_ptr<const Mesh> FilterMesh() const;
    /// Object space of the mesh to world space.
    Mat4 MeshToWorld() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
