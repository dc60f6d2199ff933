#pragma once

#include <limits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

/// Where a query met a collider.
struct RaycastHit {
    Vec3 point{0.0f};    ///< world point on the collider's surface
    Vec3 normal{0.0f};   ///< unit surface normal there, facing the query
    float distance = 0;  ///< from the origin along the direction (for sweeps: how far it moved)
    Ref<Collider> collider;

    /// The body of the collider, or nullptr for a static one (or when the collider is gone).
    Rigidbody* rigidbody() const;
    /// The collider's transform, or nullptr when the collider is gone.
    Transform* transform() const;
};

/// Queries of the current world's physics. They see colliders where the last physics step left
/// them (colliders added since are placed on first use); code that moves static or kinematic
/// colliders between steps and needs queries to see it calls SyncTransforms first. A ray that
/// starts inside a collider does not hit that collider.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Gravity of the current world, metres per second squared; (0, -9.81, 0) at first.
    static Vec3 gravity();
    static void SetGravity(Vec3 value);

    /// True when the ray from `origin` along `direction` (any length but zero) meets a collider
    /// within `maxDistance`; `hit` is the nearest one, left untouched on a miss.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::All(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::All(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    /// Every collider the ray meets, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
        LayerMask mask = LayerMask::All(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    /// Moves a sphere of `radius` from `origin` along `direction`; `hit` is the first collider
    /// it touches. Colliders the sphere overlaps at the start are not reported.
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity, LayerMask mask = LayerMask::All(),
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    /// Reads every collider's and body's transform and fields now, as a physics step would,
    /// without stepping.
    static void SyncTransforms();
};

}  // namespace engine
