#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// A setup step for level designers: gives every rendered mesh under its object a collider of
/// the same shape, or takes the colliders away again, and then removes itself.
class GenerateColliders final : public engine::Behaviour {
public:
    /// Adds a mesh collider to each object at or below this one (inactive ones included) that
    /// draws a mesh and has no collider yet, logging "Add MeshCollider To Object Named <name>"
    /// for each.
    void GanerateColliders();
    /// Destroys the colliders of this object and the objects below it.
    void RemoveColliders();
};

}  // namespace game
