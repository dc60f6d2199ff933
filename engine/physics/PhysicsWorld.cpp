#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Simulation.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine {

using physics_detail::BodyProxy;
using physics_detail::ColliderProxy;
using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

// Queries longer than this are cut to it: the library works in fractions of the query's
// length, so an unbounded one would lose precision for nothing.
constexpr float kLongestQuery = 10000.0f;

// Removes the entry at `index` by moving the last one into its place.
template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, size_t index) {
    if (index + 1 != list.size()) {
        list[index] = std::move(list.back());
        list[index]->index = index;
    }
    list.pop_back();
}

// ---- Query filters ----

// Broadphase test of one object: triggers only when asked for; colliders of their own by layer.
// A body passes here; its parts are tested one by one when hit.
bool Admits(const btBroadphaseProxy* proxy, LayerMask mask, QueryTriggerInteraction triggers) {
    if ((proxy->m_collisionFilterGroup & physics_detail::kGroupTrigger) != 0 &&
        triggers == QueryTriggerInteraction::Ignore) {
        return false;
    }
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == physics_detail::kColliderObject) {
        return mask.Contains(static_cast<const ColliderProxy*>(object->getUserPointer())->Layer());
    }
    if (object->getUserIndex() != physics_detail::kBodyObject) {
        return true;
    }
    // A body is worth the narrow phase only when one of its parts is on a layer of the mask: a
    // character's probes skip its own capsule here instead of casting against it first.
    const auto* body = static_cast<const physics_detail::BodyProxy*>(object->getUserPointer());
    return std::any_of(body->parts.begin(), body->parts.end(),
                       [&](const ColliderProxy* part) { return mask.Contains(part->Layer()); });
}

// The collider that a hit on `object` names, or nullptr when the mask excludes it.
ColliderProxy* HitCollider(const btCollisionObject* object,
                           const btCollisionWorld::LocalShapeInfo* shapeInfo, LayerMask mask) {
    if (object->getUserIndex() != physics_detail::kBodyObject) {
        return physics_detail::ColliderOfObject(object, -1);
    }
    // A compound reports the child it hit as the "triangle" index.
    ColliderProxy* part = physics_detail::ColliderOfObject(
        object, shapeInfo != nullptr ? shapeInfo->m_triangleIndex : -1);
    return part != nullptr && mask.Contains(part->Layer()) ? part : nullptr;
}

btVector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorld) {
    return inWorld ? normal : object->getWorldTransform().getBasis() * normal;
}

// The GJK cast finds a surface from a ray that starts within the shapes' collision margin,
// which the default cast misses (a ground probe starting just above a floor, say).
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// The library's ray test, except that a box collider of its own (floors, walls: most of what
// ground probes meet) is met by an exact slab test instead of a GJK cast, which costs a ground
// probe most of its time. As with the cast, a ray that starts inside the box passes through it.
class RayPass final : public btBroadphaseRayCallback {
public:
    RayPass(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from_(btQuaternion::getIdentity(), from),
          to_(btQuaternion::getIdentity(), to),
          result_(result) {
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == 0.0f) {
            return false;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object->getBroadphaseHandle())) {
            return true;
        }
        const btCollisionShape* shape = object->getCollisionShape();
        if (object->getUserIndex() == physics_detail::kColliderObject &&
            shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            HitBox(*object, static_cast<const btBoxShape&>(*shape));
        } else {
            btCollisionWorld::rayTestSingle(from_, to_, object, shape, object->getWorldTransform(),
                                            result_);
        }
        return true;
    }

private:
    void HitBox(const btCollisionObject& object, const btBoxShape& box) {
        const btTransform& pose = object.getWorldTransform();
        const btVector3 origin = pose.invXform(from_.getOrigin());
        const btVector3 along = pose.getBasis().transpose() * (to_.getOrigin() - from_.getOrigin());
        const btVector3 half = box.getHalfExtentsWithMargin();
        // As the cast does, a ray that starts within the margin below a face meets that face
        // where it starts; one that starts deeper inside passes through.
        const btScalar margin = box.getMargin();
        int shallowFace = -1;
        btScalar shallowest = -BT_LARGE_FLOAT;
        for (int i = 0; i < 3; ++i) {
            const btScalar outside = std::abs(origin[i]) - (half[i] - margin);
            if (outside > shallowest) {
                shallowest = outside;
                shallowFace = i;
            }
        }
        if (shallowest <= 0.0f) {
            return;
        }
        float enter = -BT_LARGE_FLOAT;
        float exit = BT_LARGE_FLOAT;
        int face = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(along[i]) < 1e-12f) {
                if (std::abs(origin[i]) > half[i]) {
                    return;  // parallel to this pair of faces, and outside them
                }
                continue;
            }
            float near = (-half[i] - origin[i]) / along[i];
            float far = (half[i] - origin[i]) / along[i];
            if (near > far) {
                std::swap(near, far);
            }
            if (near > enter) {
                enter = near;
                face = i;
            }
            exit = std::min(exit, far);
        }
        if (face < 0 || enter > exit || exit < 0.0f) {
            return;
        }
        btVector3 normal(0.0f, 0.0f, 0.0f);
        if (enter < 0.0f) {
            // Starting within the margin: a hit where it starts, unless it heads out of the face.
            face = shallowFace;
            normal[face] = origin[face] < 0.0f ? -1.0f : 1.0f;
            if (along[face] * normal[face] >= 0.0f) {
                return;
            }
            enter = 0.0f;
        } else {
            normal[face] = along[face] > 0.0f ? -1.0f : 1.0f;
        }
        if (enter > 1.0f || enter >= result_.m_closestHitFraction) {
            return;
        }
        btCollisionWorld::LocalRayResult hit(&object, nullptr, pose.getBasis() * normal, enter);
        result_.addSingleResult(hit, true);
    }

    btTransform from_;
    btTransform to_;
    btCollisionWorld::RayResultCallback& result_;
};

void RayTest(physics_detail::Simulation& simulation, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
    RayPass pass(from, to, result);
    simulation.broadphase.rayTest(from, to, pass);
}

struct RayHit {
    ColliderProxy* collider = nullptr;
    float fraction = 1.0f;
    btVector3 normal{0.0f, 0.0f, 0.0f};
};

class ClosestRay final : public btCollisionWorld::RayResultCallback {
public:
    ClosestRay(LayerMask mask, QueryTriggerInteraction triggers)
        : mask_(mask), triggers_(triggers) {
        m_flags |= kRayFlags;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Admits(proxy, mask_, triggers_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool inWorld) override {
        ColliderProxy* collider =
            HitCollider(result.m_collisionObject, result.m_localShapeInfo, mask_);
        if (collider == nullptr) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        hit.collider = collider;
        hit.fraction = result.m_hitFraction;
        hit.normal = WorldNormal(result.m_collisionObject, result.m_hitNormalLocal, inWorld);
        return result.m_hitFraction;
    }

    RayHit hit;

private:
    LayerMask mask_;
    QueryTriggerInteraction triggers_;
};

class AllRays final : public btCollisionWorld::RayResultCallback {
public:
    AllRays(LayerMask mask, QueryTriggerInteraction triggers) : mask_(mask), triggers_(triggers) {
        m_flags |= kRayFlags;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Admits(proxy, mask_, triggers_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool inWorld) override {
        if (ColliderProxy* collider =
                HitCollider(result.m_collisionObject, result.m_localShapeInfo, mask_)) {
            m_collisionObject = result.m_collisionObject;
            hits.push_back(
                {collider, result.m_hitFraction,
                 WorldNormal(result.m_collisionObject, result.m_hitNormalLocal, inWorld)});
        }
        return m_closestHitFraction;  // stays 1: every hit along the ray is wanted
    }

    std::vector<RayHit> hits;

private:
    LayerMask mask_;
    QueryTriggerInteraction triggers_;
};

class ClosestSweep final : public btCollisionWorld::ConvexResultCallback {
public:
    ClosestSweep(LayerMask mask, QueryTriggerInteraction triggers)
        : mask_(mask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Admits(proxy, mask_, triggers_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool inWorld) override {
        // A shape the sphere overlaps at the start is reported at fraction 0; it is not a hit.
        if (result.m_hitFraction <= 0.0f) {
            return m_closestHitFraction;
        }
        ColliderProxy* collider =
            HitCollider(result.m_hitCollisionObject, result.m_localShapeInfo, mask_);
        if (collider == nullptr) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        hit.collider = collider;
        hit.fraction = result.m_hitFraction;
        hit.normal = WorldNormal(result.m_hitCollisionObject, result.m_hitNormalLocal, inWorld);
        point = result.m_hitPointLocal;  // the library gives the point in world space
        return result.m_hitFraction;
    }

    RayHit hit;
    btVector3 point{0.0f, 0.0f, 0.0f};

private:
    LayerMask mask_;
    QueryTriggerInteraction triggers_;
};

RaycastHit MakeHit(const RayHit& hit, Vec3 point, float length) {
    RaycastHit result;
    result.point = point;
    result.normal = FromBt(hit.normal);  // unit length already
    result.distance = hit.fraction * length;
    result.collider = hit.collider->collider;
    return result;
}

// A query's direction and length, or false when it cannot hit anything.
bool QueryLine(Vec3 direction, float maxDistance, Vec3& unit, float& length) {
    unit = Normalize(direction);
    length = std::min(maxDistance, kLongestQuery);
    return unit != Vec3(0.0f) && length > 0.0f;  // also false for a NaN distance
}

}  // namespace

// ---- The world's physics ----

namespace {
// The current world's physics, kept so that queries skip the system lookup. A physics world
// that goes away clears it, so a later world at the same address is looked up afresh.
World* currentWorld = nullptr;
PhysicsWorld* currentPhysics = nullptr;
}  // namespace

PhysicsWorld& PhysicsWorld::Current() {
    World& world = World::Current();
    if (&world != currentWorld || currentPhysics == nullptr) {
        currentPhysics = &world.System<PhysicsWorld>();
        currentWorld = &world;
    }
    return *currentPhysics;
}

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), simulation_(std::make_unique<physics_detail::Simulation>()) {
    world.AddPhaseHook(FramePhase::FixedStep, SystemOrder::Physics,
                       [this] { simulation_->Step(world_.Clock().fixedDeltaTime); });
    world.AddPhaseHook(FramePhase::AfterFixedStep, SystemOrder::Triggers,
                       [this] { simulation_->Deliver(); });
    // Exits of colliders that went away after the frame's last step, while they still exist.
    world.AddPhaseHook(FramePhase::FrameEnd, SystemOrder::Physics,
                       [this] { simulation_->EndFrame(); });
}

PhysicsWorld::~PhysicsWorld() {
    if (currentPhysics == this) {
        currentPhysics = nullptr;
        currentWorld = nullptr;
    }
}

Vec3 PhysicsWorld::Gravity() const {
    return simulation_->gravity;
}

void PhysicsWorld::SetGravity(Vec3 value) {
    simulation_->SetGravity(value);
}

void PhysicsWorld::SyncTransforms() {
    simulation_->Sync();
}

// ---- Registration ----

void PhysicsWorld::Register(Rigidbody& body) {
    physics_detail::Simulation& sim = *simulation_;
    const GameObject* object = &body.gameObject();
    if (body.proxy_ != nullptr) {
        return;
    }
    if (sim.bodyByObject.contains(object)) {
        Log::Warning("'" + body.name() +
                     "' has more than one Rigidbody; only the first one takes part in physics.");
        return;
    }
    auto proxy = std::make_unique<BodyProxy>();
    proxy->body = &body;
    proxy->index = sim.bodies.size();
    body.proxy_ = proxy.get();
    sim.bodyByObject[object] = proxy.get();
    sim.bodies.push_back(std::move(proxy));
    sim.attachmentsDirty = true;
    sim.needsSync = true;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    BodyProxy* proxy = body.proxy_;
    if (proxy == nullptr) {
        return;
    }
    physics_detail::Simulation& sim = *simulation_;
    sim.RemoveFromWorld(*proxy);
    // Its colliders become static, or parts of a body further up, at the next sync.
    for (auto& collider : sim.colliders) {
        if (collider->body == proxy) {
            collider->body = nullptr;
        }
    }
    sim.bodyByObject.erase(&body.gameObject());
    SwapRemove(sim.bodies, proxy->index);
    body.proxy_ = nullptr;
    sim.attachmentsDirty = true;
    sim.needsSync = true;
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.proxy_ != nullptr) {
        return;
    }
    physics_detail::Simulation& sim = *simulation_;
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &collider;
    proxy->index = sim.colliders.size();
    collider.proxy_ = proxy.get();
    sim.colliders.push_back(std::move(proxy));
    sim.needsSync = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderProxy* proxy = collider.proxy_;
    if (proxy == nullptr) {
        return;
    }
    physics_detail::Simulation& sim = *simulation_;
    sim.LeaveAll(collider);
    if (proxy->isPart && proxy->body != nullptr) {
        // The body's compound points at this collider's shape: take the body out of the
        // library's world until the next sync rebuilds it without the shape.
        sim.RemoveFromWorld(*proxy->body);
        std::erase(proxy->body->parts, proxy);
        proxy->body->dirty = true;
    }
    sim.RemoveFromWorld(*proxy);
    SwapRemove(sim.colliders, proxy->index);
    collider.proxy_ = nullptr;
    sim.needsSync = true;
}

Bounds PhysicsWorld::BoundsOf(const Collider& collider) {
    if (simulation_->needsSync) {
        simulation_->Sync();
    }
    const ColliderProxy* proxy = collider.proxy_;
    if (proxy == nullptr || !proxy->hasShape) {
        return {};
    }
    btTransform placement;
    if (proxy->isPart && proxy->body != nullptr && proxy->body->rigid) {
        const BodyProxy& body = *proxy->body;
        const auto it = std::find(body.parts.begin(), body.parts.end(), proxy);
        placement = body.rigid->getWorldTransform() *
                    body.compound->getChildTransform(static_cast<int>(it - body.parts.begin()));
    } else if (proxy->object) {
        placement = proxy->object->getWorldTransform();
    } else {
        return {};
    }
    btVector3 min;
    btVector3 max;
    proxy->shape->getAabb(placement, min, max);
    return {FromBt((min + max) * 0.5f), FromBt((max - min) * 0.5f)};
}

// ---- Queries ----

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers) {
    Vec3 unit;
    float length = 0.0f;
    if (!QueryLine(direction, maxDistance, unit, length)) {
        return false;
    }
    if (simulation_->needsSync) {
        simulation_->Sync();
    }
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * length);
    ClosestRay callback(mask, triggers);
    RayTest(*simulation_, from, to, callback);
    if (callback.hit.collider == nullptr) {
        return false;
    }
    if (hit != nullptr) {
        *hit = MakeHit(callback.hit, FromBt(from.lerp(to, callback.hit.fraction)), length);
    }
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask mask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    Vec3 unit;
    float length = 0.0f;
    if (!QueryLine(direction, maxDistance, unit, length)) {
        return hits;
    }
    if (simulation_->needsSync) {
        simulation_->Sync();
    }
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * length);
    AllRays callback(mask, triggers);
    RayTest(*simulation_, from, to, callback);
    std::sort(callback.hits.begin(), callback.hits.end(),
              [](const RayHit& a, const RayHit& b) { return a.fraction < b.fraction; });
    hits.reserve(callback.hits.size());
    for (const RayHit& h : callback.hits) {
        hits.push_back(MakeHit(h, FromBt(from.lerp(to, h.fraction)), length));
    }
    return hits;
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    Vec3 unit;
    float length = 0.0f;
    if (!QueryLine(direction, maxDistance, unit, length) || !(radius > 0.0f)) {
        return false;
    }
    if (simulation_->needsSync) {
        simulation_->Sync();
    }
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    ClosestSweep callback(mask, triggers);
    simulation_->world.convexSweepTest(&sphere, from, to, callback);
    if (callback.hit.collider == nullptr) {
        return false;
    }
    hit = MakeHit(callback.hit, FromBt(callback.point), length);
    return true;
}

}  // namespace engine
