/*
 * Static entry points that forward to the PhysicsWorld of whichever world is current at the call.
 * Nothing is cached here, so the same call can reach a different world after a switch.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
    // Resolved at each call, so a hit kept after its collider is gone yields nullptr.
    const Collider* c = collider.Get();
    return c != nullptr ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    const Collider* c = collider.Get();
    return c != nullptr ? &c->transform() : nullptr;
}

Vec3 Physics::gravity() {
    return PhysicsWorld::Current().Gravity();
}

void Physics::SetGravity(Vec3 value) {
    PhysicsWorld::Current().SetGravity(value);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
    // The length is cut to 10000, so the default infinite distance misses a collider 12000 away.
    return PhysicsWorld::Current().Raycast(origin, direction, &hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    // With nullptr the nearest hit is still searched for, but no result is filled in.
    return PhysicsWorld::Current().Raycast(origin, direction, nullptr, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            LayerMask mask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().RaycastAll(origin, direction, maxDistance, mask, triggers);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    // A radius that is zero, negative or NaN returns false and leaves `hit` untouched.
    return PhysicsWorld::Current().SphereCast(origin, radius, direction, hit, maxDistance, mask,
                                              triggers);
}

void Physics::SyncTransforms() {
    // Syncs unconditionally, whereas queries do so only when `needsSync` is set, for instance by a
    // registration.
    PhysicsWorld::Current().SyncTransforms();
}

}  // namespace engine
