#pragma once

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

struct Bounds;

namespace physics_detail {
struct Simulation;
}

/// The physics of one world: bodies, colliders, the step, trigger reports and queries. Made by
/// world.System<PhysicsWorld>() on first use; the static functions of Physics reach the current
/// world's one.
///
/// Each fixed step (FramePhase::FixedStep, after FixedUpdate), in this order:
///  1. colliders and bodies registered since the last step get their shapes; changed fields,
///     scales and parents are applied; static colliders and kinematic bodies are placed from
///     their transforms; dynamic bodies whose transform code has moved are teleported there;
///  2. velocities, forces and impulses set since the last step are handed to the solver;
///  3. the world advances by Time::fixedDeltaTime in one step;
///  4. dynamic bodies write their transforms and velocities;
///  5. trigger overlaps are found.
/// Then (FramePhase::AfterFixedStep) the trigger enter and exit reports of that step are
/// delivered, exits before enters, each pair to the trigger's object first, then the other's.
class PhysicsWorld final : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current world's physics, made on first use.
    static PhysicsWorld& Current();

    Vec3 Gravity() const;
    void SetGravity(Vec3 value);

    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, LayerMask mask,
                 QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       LayerMask mask, QueryTriggerInteraction triggers);
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                    LayerMask mask, QueryTriggerInteraction triggers);
    /// Step 1 of the fixed step, without stepping.
    void SyncTransforms();

    /// The simulation behind this world, for engine code that talks to the physics library.
    physics_detail::Simulation& Simulation() { return *simulation_; }

private:
    friend class Rigidbody;
    friend class Collider;

    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    Bounds BoundsOf(const Collider& collider);

    World& world_;
    std::unique_ptr<physics_detail::Simulation> simulation_;
};

}  // namespace engine
