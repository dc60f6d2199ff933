#pragma once

// Engine-internal: the physics library's objects behind a PhysicsWorld. Only engine sources (and
// benchmarks that compare against the library directly) include this; game code never does.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class GameObject;
class Rigidbody;
class Transform;

namespace physics_detail {

class WheelAction;

// Broadphase groups. Triggers and queries never need broadphase pairs: triggers are tested one
// by one after the step, so their mask is empty and the solver never sees them.
enum CollisionGroup : int {
    kGroupDynamic = 1 << 0,
    kGroupStatic = 1 << 1,
    kGroupKinematic = 1 << 2,
    kGroupTrigger = 1 << 3,
};

// What a btCollisionObject's user index says its user pointer is.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

struct BodyProxy;

/// A registered collider and the shape built for it.
struct ColliderProxy {
    Collider* collider = nullptr;
    size_t index = 0;  // in Simulation::colliders

    // How it takes part: as a child of its body's compound shape, or as an object of its own
    // (triggers, static colliders and non-convex meshes).
    BodyProxy* body = nullptr;
    bool isPart = false;
    bool isTrigger = false;
    std::uint64_t chain = 0;  // ancestors when the body was looked up
    bool fresh = true;        // registered, not yet synced

    // The shape and what it was built from.
    ColliderShape built;
    Vec3 builtScale{0.0f};
    bool hasShape = false;
    Vec3 localCenter{0.0f};  // shape centre in the collider's local frame
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;

    // Its own collision object, when it is not a part.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    Vec3 placedPosition{0.0f};
    Quat placedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool warnedDynamicMesh = false;

    int Layer() const;
    GameObject& Object() const { return collider->gameObject(); }
};

/// A registered body: one rigid body whose shape is a compound of its parts.
struct BodyProxy {
    Rigidbody* body = nullptr;
    size_t index = 0;  // in Simulation::bodies

    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderProxy*> parts;  // child i of the compound is parts[i]
    bool inWorld = false;
    bool dirty = true;  // the compound or the mass properties must be rebuilt
    bool kinematic = false;
    float builtMass = 0.0f;
    bool builtGravity = true;
    Vec3 inertia{0.0f};
    Vec3 comOffset{0.0f};  // centre of mass from the object's origin, in its rotated frame

    // The object's pose when physics last placed it or read it.
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// A reported trigger overlap: the trigger first (of two triggers, the one with the smaller id).
struct TriggerPair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    ObjectId idA, idB;
    friend bool operator<(const TriggerPair& l, const TriggerPair& r) {
        return std::tie(l.idA.index, l.idA.generation, l.idB.index, l.idB.generation) <
               std::tie(r.idA.index, r.idA.generation, r.idB.index, r.idB.generation);
    }
};

struct TriggerEvent {
    TriggerPair pair;
    bool enter = true;
    bool cancelled = false;
    bool left = false;        // an exit because a collider went away ...
    std::uint64_t epoch = 0;  // ... before this many frames had ended
};

/// The library's world and the proxies of every registered body and collider.
struct Simulation {
    Simulation();
    ~Simulation();

    // Declared in dependency order: the world is destroyed first, the pair filter after the
    // broadphase that calls it.
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btEmptyShape emptyShape;
    Vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::unordered_map<const GameObject*, BodyProxy*> bodyByObject;
    std::vector<WheelAction*> wheels;  // of enabled WheelColliders
    bool attachmentsDirty = false;  // a body came or went: every collider looks its body up again
    bool needsSync = false;         // something was registered: sync before the next query

    std::set<TriggerPair> overlaps;
    std::vector<TriggerEvent> events;
    size_t nextEvent = 0;     // while delivering: events before it have been delivered
    std::uint64_t epoch = 0;  // frames ended: destroyed objects are freed as each one ends

    void SetGravity(Vec3 value);
    /// One fixed step: sync, solve, write back, find trigger overlaps.
    void Step(float stepSeconds);
    /// Applies registrations and the scene's fields and transforms, without stepping.
    void Sync();
    void RemoveFromWorld(ColliderProxy& proxy);
    void RemoveFromWorld(BodyProxy& proxy);
    /// The body of the nearest object at or above `t` that has one, or nullptr.
    BodyProxy* FindBody(const Transform& t) const;

    // ---- Triggers (Triggers.cpp) ----
    /// Compares this step's overlaps with the last step's and queues enters and exits.
    void FindOverlaps();
    /// Ends every overlap of a collider that goes away: an exit is queued for each pair whose
    /// enter has been delivered; an enter not yet delivered is cancelled instead.
    void LeaveAll(const Collider& collider);
    /// Delivers the queued reports.
    void Deliver();
    /// Called last in each frame, just before destroyed objects are freed: delivers what is
    /// left. Exits of colliders that went away later still (when the frame ends they are freed)
    /// are dropped.
    void EndFrame();

private:
    void SyncCollider(ColliderProxy& proxy, bool lookUpBody);
    void RebuildBody(BodyProxy& proxy);
    void ApplyMassAndGravity(BodyProxy& proxy);
    void PlaceBody(BodyProxy& proxy);
    void ApplyBodySettings(BodyProxy& proxy, float stepSeconds);
    void WriteBack(BodyProxy& proxy);
    void Place(ColliderProxy& proxy);
    btTransform BodyFrame(const BodyProxy& proxy) const;
    btTransform PartWorldTransform(const ColliderProxy& part) const;
};

/// The collider that a query or contact result names: `object` with the child index of a
/// compound, or -1.
ColliderProxy* ColliderOfObject(const btCollisionObject* object, int childIndex);

}  // namespace physics_detail
}  // namespace engine
