/*
 * Keeps the physics library's world in step with the scene and runs the fixed step. Sync first
 * brings colliders up to date, which may mark bodies dirty, then rebuilds or moves the bodies, and
 * last places the colliders that have an object of their own. Step syncs, hands the Rigidbody
 * fields to the library, lets the wheels act, solves, writes poses and velocities back and looks
 * for trigger overlaps. The proxies remember what was last built or placed, so unchanged things
 * cost only a comparison. Shapes are replaced only while the objects using them are out of the
 * world.
 */
#include "engine/physics/internal/Simulation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Shapes.h"
#include "engine/physics/internal/WheelAction.h"

namespace engine::physics_detail {
namespace {

// The library takes mass 0 as immovable, so a dynamic body with zero or negative mass gets this
// instead. It also keeps the division of impulses by mass finite.
constexpr float kMinimumMass = 1e-7f;

// Gives nullptr for a collider without a body as well as for an object of unknown kind.
BodyProxy* OwnerBody(const btCollisionObject* object) {
    switch (object->getUserIndex()) {
        case kBodyObject:
            return static_cast<BodyProxy*>(object->getUserPointer());
        case kColliderObject:
            return static_cast<ColliderProxy*>(object->getUserPointer())->body;
        default:
            return nullptr;
    }
}

// The groups' own masks, plus: parts of one body never collide with each other.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        // Both sides must accept each other. Setting a filter callback replaces the library's own
        // group test, so it has to be done here.
        if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
            (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
            return false;
        }
        const BodyProxy* body0 = OwnerBody(static_cast<btCollisionObject*>(proxy0->m_clientObject));
        const BodyProxy* body1 = OwnerBody(static_cast<btCollisionObject*>(proxy1->m_clientObject));
        // Without the null test, two colliders that have no body would count as parts of one body.
        // A trigger or mesh with its own object still names its body, so it never pairs with that
        // body.
        return body0 == nullptr || body0 != body1;
    }
};

// Identifies the chain of transforms from `t` to its root, so that a re-parenting anywhere
// above a collider is noticed without looking its body up every step.
std::uint64_t ChainOf(const Transform& t) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const Transform* x = &t; x != nullptr; x = x->parent()) {
        // Folds in the addresses in order, so a different parent at any level gives, almost
        // certainly, a different value. Only addresses count: a body added to an existing ancestor
        // is noticed through attachmentsDirty instead.
        hash = (hash ^ reinterpret_cast<std::uintptr_t>(x)) * 0x100000001b3ull;
    }
    return hash;
}

btTransform MakeTransform(Vec3 position, Quat rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// Poses worked out again from the same transforms differ only by rounding.
bool SameTransform(const btTransform& a, const btTransform& b) {
    constexpr float kTolerance = 1e-6f;
    const btVector3 d = a.getOrigin() - b.getOrigin();
    const btQuaternion qa = a.getRotation();
    const btQuaternion qb = b.getRotation();
    // The quaternions q and -q are the same rotation but compare as different here, which costs no
    // more than an unneeded update of the child.
    return std::abs(d.x()) < kTolerance && std::abs(d.y()) < kTolerance &&
           std::abs(d.z()) < kTolerance && std::abs(qa.x() - qb.x()) < kTolerance &&
           std::abs(qa.y() - qb.y()) < kTolerance && std::abs(qa.z() - qb.z()) < kTolerance &&
           std::abs(qa.w() - qb.w()) < kTolerance;
}

btVector3 AxisFactors(RigidbodyConstraints constraints, RigidbodyConstraints x,
                      RigidbodyConstraints y, RigidbodyConstraints z) {
    // A frozen axis gives 0, a free one 1: with only y frozen the result is (1, 0, 1).
    return {HasFlags(constraints, x) ? 0.0f : 1.0f, HasFlags(constraints, y) ? 0.0f : 1.0f,
            HasFlags(constraints, z) ? 0.0f : 1.0f};
}

// The library damps by (1 - d)^dt per step; this d makes that 1 / (1 + drag * dt).
float DampingFor(float drag, float stepSeconds) {
    if (drag <= 0.0f || stepSeconds <= 0.0f) {
        return 0.0f;
    }
    // With drag 1 and a step of 0.02 s the wanted factor per step is 1 / 1.02 = 0.980. Raised to
    // the power 50 that is 0.372, so d = 0.628, and the library's 0.372^0.02 gives 0.980 again.
    // For positive drag, d stays between 0 and 1, the range the library accepts.
    return 1.0f - std::pow(1.0f / (1.0f + drag * stepSeconds), 1.0f / stepSeconds);
}

}  // namespace

int ColliderProxy::Layer() const {
    return collider->gameObject().layer();
}

ColliderProxy* ColliderOfObject(const btCollisionObject* object, int childIndex) {
    switch (object->getUserIndex()) {
        case kColliderObject:
            return static_cast<ColliderProxy*>(object->getUserPointer());
        case kBodyObject: {
            const auto* compound =
                dynamic_cast<const btCompoundShape*>(object->getCollisionShape());
            // A body without parts carries emptyShape, which is no compound. The index -1, meaning
            // no child, ends here too.
            if (compound == nullptr || childIndex < 0 ||
                childIndex >= compound->getNumChildShapes()) {
                return nullptr;
            }
            return static_cast<ColliderProxy*>(
                compound->getChildShape(childIndex)->getUserPointer());
        }
        default:
            return nullptr;
    }
}

Simulation::Simulation() : pairFilter(std::make_unique<PairFilter>()) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
    world.setGravity(ToBt(gravity));
}

Simulation::~Simulation() {
    // The library's world forgets objects only when told; it must not outlive them.
    for (auto& body : bodies) {
        // The proxies are declared after the world and so are freed before it, which is why they
        // are taken out here.
        RemoveFromWorld(*body);
    }
    for (auto& collider : colliders) {
        RemoveFromWorld(*collider);
    }
}

// ---- Syncing from the scene ----

void Simulation::Sync() {
    needsSync = false;
    // Copied and cleared before the loop, so that one request makes every collider look its body
    // up exactly once.
    const bool lookUpBodies = attachmentsDirty;
    attachmentsDirty = false;
    for (auto& collider : colliders) {
        // Colliders go first: a changed part marks its old and new body dirty, and the next loop
        // rebuilds them in the same sync.
        SyncCollider(*collider, lookUpBodies);
    }
    for (auto& body : bodies) {
        if (body->dirty || body->kinematic != body->body->isKinematic) {
            RebuildBody(*body);
        } else {
            PlaceBody(*body);
        }
    }
    for (auto& collider : colliders) {
        if (!collider->isPart && collider->hasShape) {
            // SyncCollider takes a changed object out of the world but does not put it back; Place
            // does that.
            Place(*collider);
        }
    }
}

void Simulation::SyncCollider(ColliderProxy& proxy, bool lookUpBody) {
    Collider& collider = *proxy.collider;
    const Transform& t = collider.transform();
    BodyProxy* body = proxy.body;
    const std::uint64_t chain = ChainOf(t);
    // Walking up to find the body is skipped while the chain is the same and no body came or went.
    if (lookUpBody || chain != proxy.chain || proxy.fresh) {
        proxy.chain = chain;
        body = FindBody(t);
    }
    const ColliderShape shape = collider.Shape();
    const Vec3 scale = t.lossyScale();
    const bool shapeChanged = proxy.fresh || !(shape == proxy.built) || scale != proxy.builtScale;
    const bool isTrigger = collider.isTrigger;
    const bool solidMesh = shape.kind == ColliderShape::Kind::Mesh && !shape.convex;
    // Only solid convex shapes under a body join its compound. A trigger or a non-convex mesh
    // keeps its own object, yet still remembers the body it belongs to.
    const bool isPart = body != nullptr && !isTrigger && !solidMesh;
    // The usual way out. Movement is not checked here, since PlaceBody and Place handle it.
    if (!shapeChanged && body == proxy.body && isPart == proxy.isPart &&
        isTrigger == proxy.isTrigger) {
        return;
    }

    // Take it out of the library's world before its shape may go.
    if (proxy.isPart && proxy.body != nullptr) {
        // proxy.body is still the old body here. Its compound points at this shape, so it leaves
        // the world now and is rebuilt later in the sync.
        RemoveFromWorld(*proxy.body);
        std::erase(proxy.body->parts, &proxy);
        proxy.body->dirty = true;
    }
    RemoveFromWorld(proxy);
    if (shapeChanged) {
        // This frees the old shape, hence the removals above.
        BuildShape(proxy, shape, scale, collider.name());
    }
    proxy.fresh = false;
    proxy.body = body;
    proxy.isPart = isPart;
    proxy.isTrigger = isTrigger;
    if (isPart) {
        // A part without a shape also gets here; RebuildBody leaves it out of the compound.
        body->dirty = true;
        return;
    }
    // Without an object and with hasShape false, the collider is passed over by the last loop of
    // Sync.
    if (!proxy.hasShape) {
        proxy.object.reset();
        return;
    }
    if (!proxy.object) {
        proxy.object = std::make_unique<btCollisionObject>();
        proxy.object->setUserPointer(&proxy);
        proxy.object->setUserIndex(kColliderObject);
    }
    // An object kept from earlier may still point at a freed shape. It is out of the world at this
    // point, so it can be given the new one.
    proxy.object->setCollisionShape(proxy.shape.get());
    int flags = proxy.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
    flags = isTrigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                      : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    proxy.object->setCollisionFlags(flags);
    // Reads the Rigidbody's own field, because the proxy's kinematic flag is only brought up to
    // date by the later rebuild. The warning is given once per proxy.
    if (solidMesh && body != nullptr && !body->body->isKinematic && !isTrigger &&
        !proxy.warnedDynamicMesh) {
        proxy.warnedDynamicMesh = true;
        Log::Warning("MeshCollider on '" + collider.name() +
                     "' is not convex, so it does not collide as part of the moving body on '" +
                     body->body->name() + "'. Mark it convex or make the body kinematic.");
    }
}

BodyProxy* Simulation::FindBody(const Transform& t) const {
    for (const Transform* x = &t; x != nullptr; x = x->parent()) {
        auto it = bodyByObject.find(&x->gameObject());
        if (it != bodyByObject.end()) {
            return it->second;
        }
    }
    return nullptr;
}

void Simulation::RemoveFromWorld(ColliderProxy& proxy) {
    // The flag makes a second call do nothing, so callers need not know whether the object was
    // ever added.
    if (proxy.inWorld) {
        world.removeCollisionObject(proxy.object.get());
        proxy.inWorld = false;
    }
}

void Simulation::RemoveFromWorld(BodyProxy& proxy) {
    if (proxy.inWorld) {
        world.removeRigidBody(proxy.rigid.get());
        proxy.inWorld = false;
    }
}

btTransform Simulation::BodyFrame(const BodyProxy& proxy) const {
    // The library places a body by its centre of mass, the engine by the object's origin. An
    // origin at (5, 0, 0) with offset (0, 1, 0), turned 90 degrees about z, gives a frame at (4,
    // 0, 0). WriteBack undoes this.
    return MakeTransform(proxy.position + proxy.rotation * proxy.comOffset, proxy.rotation);
}

void Simulation::RebuildBody(BodyProxy& proxy) {
    // Must come first: the compound in use is replaced below, and the group and mask can only be
    // given when the body is added.
    RemoveFromWorld(proxy);
    Rigidbody& rb = *proxy.body;
    const Transform& t = rb.transform();
    // Remembering the pose keeps PlaceBody from taking it for a move on the next sync.
    proxy.position = t.position();
    proxy.rotation = t.rotation();
    const Vec3 scale = t.lossyScale();

    // Collected afresh, and the compound's children are added in the same order. PlaceBody relies
    // on child i being parts[i].
    proxy.parts.clear();
    for (auto& collider : colliders) {
        if (collider->body == &proxy && collider->isPart && collider->hasShape) {
            proxy.parts.push_back(collider.get());
        }
    }

    // Centre of mass: set by code, or the parts' centres weighted by their volumes.
    if (!rb.centerOfMassSet_) {
        Vec3 sum(0.0f);
        float weights = 0.0f;
        for (ColliderProxy* part : proxy.parts) {
            const Transform& pt = part->collider->transform();
            const float weight = BoundingVolume(*part->shape);
            // Brings the part's centre into the body's local space, where the centre of mass is
            // kept.
            sum += t.InverseTransformPoint(pt.TransformPoint(part->localCenter)) * weight;
            weights += weight;
        }
        rb.centerOfMass_ = weights > 0.0f ? sum / weights : Vec3(0.0f);
    }
    // The local centre is unscaled, the offset is not. Parts at x = 0 and x = 4 with weights 1 and
    // 3 give a centre at 12 / 4 = 3, and at scale 2 an offset of 6.
    proxy.comOffset = rb.centerOfMass_ * scale;

    const btTransform frame = BodyFrame(proxy);
    const btTransform toBody = frame.inverse();
    proxy.compound = std::make_unique<btCompoundShape>();
    for (ColliderProxy* part : proxy.parts) {
        // Children are placed relative to the centre of mass, not to the object's origin, because
        // that is the library's origin for a body.
        proxy.compound->addChildShape(toBody * PartWorldTransform(*part), part->shape.get());
    }

    if (!proxy.rigid) {
        // Made once and kept through later rebuilds. The mass of 1 is overwritten by
        // ApplyMassAndGravity below.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &emptyShape);
        proxy.rigid = std::make_unique<btRigidBody>(info);
        proxy.rigid->setUserPointer(&proxy);
        proxy.rigid->setUserIndex(kBodyObject);
        // Bodies never sleep: a resting body must notice at once when the floor goes away or
        // code changes its settings, which a sleeping body would not.
        proxy.rigid->setActivationState(DISABLE_DEACTIVATION);
    }
    btRigidBody& rigid = *proxy.rigid;
    // Must be set before the mass properties, which take their inertia from the shape.
    rigid.setCollisionShape(proxy.parts.empty() ? static_cast<btCollisionShape*>(&emptyShape)
                                                : proxy.compound.get());
    proxy.kinematic = rb.isKinematic;
    int flags = rigid.getCollisionFlags();
    flags = proxy.kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                            : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    proxy.builtMass = -1.0f;  // forces the mass properties below
    // The opposite of the wanted value, so that the gravity branch runs as well.
    proxy.builtGravity = !rb.useGravity;
    ApplyMassAndGravity(proxy);
    rigid.setCenterOfMassTransform(frame);
    // For a kinematic body the library keeps the old pose as the one it works out the body's
    // velocity from; a rebuild (a new part, a moved centre of mass) is no motion, so both
    // poses are the new one.
    rigid.setInterpolationWorldTransform(frame);
    // A kinematic body pairs only with dynamic ones, so it passes through static and other
    // kinematic colliders. Adding comes after the gravity settings because the library gives its
    // world gravity to an added dynamic body unless the body's flags forbid it.
    if (proxy.kinematic) {
        world.addRigidBody(&rigid, kGroupKinematic, kGroupDynamic);
    } else {
        world.addRigidBody(&rigid, kGroupDynamic, kGroupDynamic | kGroupStatic | kGroupKinematic);
    }
    proxy.inWorld = true;
    proxy.dirty = false;
}

btTransform Simulation::PartWorldTransform(const ColliderProxy& part) const {
    const Transform& pt = part.collider->transform();
    // Scale is left out on purpose: it is already part of the shape's dimensions.
    return MakeTransform(pt.TransformPoint(part.localCenter), pt.rotation());
}

void Simulation::ApplyMassAndGravity(BodyProxy& proxy) {
    const Rigidbody& rb = *proxy.body;
    btRigidBody& rigid = *proxy.rigid;
    // Mass 0 tells the library that contacts and forces cannot move the body.
    const float mass = proxy.kinematic ? 0.0f : std::max(rb.mass, kMinimumMass);
    if (mass != proxy.builtMass) {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (mass > 0.0f) {
            rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        rigid.setMassProps(mass, inertia);
        rigid.updateInertiaTensor();
        proxy.builtMass = mass;
    }
    if (rb.useGravity != proxy.builtGravity) {
        if (rb.useGravity) {
            rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rigid.setGravity(ToBt(gravity));
        } else {
            // The flag keeps later calls of world.setGravity from giving this body gravity again;
            // the zero below removes what it already has.
            rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rigid.setGravity(btVector3(0.0f, 0.0f, 0.0f));
        }
        proxy.builtGravity = rb.useGravity;
    }
}

void Simulation::PlaceBody(BodyProxy& proxy) {
    const Transform& t = proxy.body->transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    // An exact comparison is enough, since WriteBack stores the pose as read back from the
    // transform. A difference means something else moved the object.
    if (position != proxy.position || rotation != proxy.rotation) {
        proxy.position = position;
        proxy.rotation = rotation;
        if (proxy.kinematic) {
            // The previous pose stays as the interpolation pose, from which the library works
            // out the velocity with which this body pushes others.
            proxy.rigid->setWorldTransform(BodyFrame(proxy));
        } else {
            // Moved by code: a teleport that keeps the velocity.
            proxy.rigid->setCenterOfMassTransform(BodyFrame(proxy));
        }
        world.updateSingleAabb(proxy.rigid.get());
    }
    // Parts on child objects may have moved relative to the body.
    const btTransform toBody = BodyFrame(proxy).inverse();
    bool moved = false;
    for (size_t i = 0; i < proxy.parts.size(); ++i) {
        const btTransform local = toBody * PartWorldTransform(*proxy.parts[i]);
        if (!SameTransform(local, proxy.compound->getChildTransform(static_cast<int>(i)))) {
            // The false puts off recomputing the compound's bounds, which is then done once after
            // the loop however many parts moved.
            proxy.compound->updateChildTransform(static_cast<int>(i), local, false);
            moved = true;
        }
    }
    if (moved) {
        proxy.compound->recalculateLocalAabb();
        world.updateSingleAabb(proxy.rigid.get());
    }
}

void Simulation::ApplyBodySettings(BodyProxy& proxy, float stepSeconds) {
    Rigidbody& rb = *proxy.body;
    btRigidBody& rigid = *proxy.rigid;
    // Runs before each step, so that changes of mass or useGravity take effect without a rebuild.
    ApplyMassAndGravity(proxy);
    if (proxy.kinematic) {
        // Dropped rather than kept, or they would all act at once when the body stops being
        // kinematic.
        rb.force_ = Vec3(0.0f);
        rb.impulse_ = Vec3(0.0f);
        return;
    }
    using C = RigidbodyConstraints;
    const btVector3 linear =
        AxisFactors(rb.constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
    const btVector3 angular =
        AxisFactors(rb.constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
    rigid.setLinearFactor(linear);
    rigid.setAngularFactor(angular);
    rigid.setDamping(DampingFor(rb.drag, stepSeconds), DampingFor(rb.angularDrag, stepSeconds));
    // The factors stop the solver and forces along frozen axes; the velocity itself is
    // integrated as it stands, so frozen components are dropped here.
    const Vec3 velocity = rb.velocity_ + rb.impulse_ / proxy.builtMass;
    // Dividing by builtMass applies the minimum mass too. From rest, with mass 2 and impulse (4,
    // 6, 0), the velocity is (2, 3, 0); with y frozen it becomes (2, 0, 0).
    rigid.setLinearVelocity(ToBt(velocity) * linear);
    // The Rigidbody keeps degrees per second, the library radians per second.
    rigid.setAngularVelocity(ToBt(glm::radians(rb.angularVelocity_)) * angular);
    if (rb.force_ != Vec3(0.0f)) {
        rigid.applyCentralForce(ToBt(rb.force_));
    }
    // Both were collected since the last step and must act in one step only.
    rb.force_ = Vec3(0.0f);
    rb.impulse_ = Vec3(0.0f);
}

void Simulation::WriteBack(BodyProxy& proxy) {
    Rigidbody& rb = *proxy.body;
    const btRigidBody& rigid = *proxy.rigid;
    // Done for kinematic bodies as well: theirs is the velocity the library worked out from the
    // change of pose.
    rb.velocity_ = FromBt(rigid.getLinearVelocity());
    rb.angularVelocity_ = glm::degrees(FromBt(rigid.getAngularVelocity()));
    if (proxy.kinematic) {
        return;
    }
    const btTransform& frame = rigid.getWorldTransform();
    const Quat rotation = glm::normalize(FromBt(frame.getRotation()));
    // The reverse of BodyFrame: the offset, turned by the new rotation, is taken off to get back
    // to the object's origin.
    const Vec3 position = FromBt(frame.getOrigin()) - rotation * proxy.comOffset;
    Transform& t = rb.transform();
    t.SetPositionAndRotation(position, rotation);
    // Read back, so that only a later move by code counts as a teleport.
    proxy.position = t.position();
    proxy.rotation = t.rotation();
    world.updateSingleAabb(proxy.rigid.get());
}

void Simulation::Place(ColliderProxy& proxy) {
    const Transform& t = proxy.collider->transform();
    const Vec3 position = t.TransformPoint(proxy.localCenter);
    const Quat rotation = t.rotation();
    // An object not yet in the world must go on even if its pose is unchanged, since it still has
    // to be added.
    if (proxy.inWorld && position == proxy.placedPosition && rotation == proxy.placedRotation) {
        return;
    }
    proxy.placedPosition = position;
    proxy.placedRotation = rotation;
    proxy.object->setWorldTransform(MakeTransform(position, rotation));
    if (proxy.inWorld) {
        world.updateSingleAabb(proxy.object.get());
        return;
    }
    if (proxy.isTrigger) {
        // With an empty mask the trigger gets no broadphase pairs; FindOverlaps tests it directly.
        world.addCollisionObject(proxy.object.get(), kGroupTrigger, 0);
    } else {
        world.addCollisionObject(proxy.object.get(), kGroupStatic, kGroupDynamic);
    }
    proxy.inWorld = true;
}

void Simulation::SetGravity(Vec3 value) {
    // Kept beside the world's own value for ApplyMassAndGravity, which needs it when a body's
    // useGravity is turned on.
    gravity = value;
    world.setGravity(ToBt(value));
}

void Simulation::Step(float stepSeconds) {
    Sync();
    for (auto& body : bodies) {
        ApplyBodySettings(*body, stepSeconds);
    }
    // The wheels come after ApplyBodySettings, which overwrites the velocities of dynamic bodies,
    // and before the solver. Every wheel finishes Suspend before the first one runs Grip.
    for (WheelAction* wheel : wheels) {
        wheel->Suspend(world, stepSeconds);
    }
    for (WheelAction* wheel : wheels) {
        wheel->Grip(stepSeconds);
    }
    // With 0 substeps the library takes exactly one step of the given length and neither saves up
    // time nor interpolates poses.
    world.stepSimulation(stepSeconds, 0, stepSeconds);
    for (auto& body : bodies) {
        WriteBack(*body);
    }
    // Colliders of their own on moving bodies (triggers, meshes) follow the transforms just
    // written.
    for (auto& collider : colliders) {
        // Sync has already placed the colliders of kinematic bodies, and the step does not move
        // those bodies.
        if (collider->inWorld && collider->body != nullptr && !collider->body->kinematic) {
            Place(*collider);
        }
    }
    // Last, so that triggers are tested at the poses this step produced.
    FindOverlaps();
}

}  // namespace engine::physics_detail
