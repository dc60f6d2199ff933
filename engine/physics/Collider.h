#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class Rigidbody;

namespace physics_detail {
struct ColliderProxy;
}

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};  ///< half the size

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool Contains(Vec3 point) const;
};

/// What a collider's shape is made of, in the collider's local frame, before the transform's
/// scale: the physics world compares it before every step and rebuilds the shape on a change.
struct ColliderShape {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    const std::vector<Vec3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
    std::uint64_t meshRevision = 0;
    bool convex = false;

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

/// A shape on an object for physics and queries. On an object with a Rigidbody (or below one)
/// it is part of that body; elsewhere it is a static obstacle that follows its transform.
///
/// A trigger collider does not collide. It reports other colliders that start and stop
/// overlapping it, checked after every physics step, as OnTriggerEnter(other) and
/// OnTriggerExit(other) on every active and enabled component of both objects, after the step.
/// A pair reports only when at least one of the two colliders belongs to a Rigidbody (kinematic
/// or not) and they do not belong to the same one. Disabling, deactivating or destroying either
/// collider while they overlap reports the exit, at the next step or at the end of the frame,
/// whichever comes first.
///
/// Colliders are registered while enabled and active. One added or enabled this frame takes
/// its shape and place at the next physics step or query; later changes of its fields, scale or
/// parent take effect at the next step. Queries read the object's layer as it is at the time.
class Collider : public Behaviour {
public:
    bool isTrigger = false;

    /// The body this collider is part of, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// World bounds of the shape; empty (zero size at the origin) while not enabled and active.
    Bounds bounds() const;

    /// The shape description the physics world builds from.
    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    physics_detail::ColliderProxy* proxy_ = nullptr;  // while registered with the physics world
};

}  // namespace engine
