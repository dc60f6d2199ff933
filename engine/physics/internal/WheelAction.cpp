#include "engine/physics/internal/WheelAction.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Simulation.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine::physics_detail {
namespace {

constexpr float kMinimumWheelMass = 1e-3f;
// A rolling tyre's resistance as a share of its load, as on a road tyre: it brings a car that
// nobody drives to rest instead of letting it creep on what is left of its settling bounce.
constexpr float kRollingResistance = 0.015f;

// The closest solid surface along the suspension ray that is not part of the wheel's own body.
// Triggers never pass the groups' masks.
class GroundRay final : public btCollisionWorld::ClosestRayResultCallback {
public:
    GroundRay(const btVector3& from, const btVector3& to, const BodyProxy& own)
        : ClosestRayResultCallback(from, to), own_(own) {
        m_collisionFilterGroup = kGroupDynamic;
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == own_.rigid.get()) {
            return false;
        }
        if (object->getUserIndex() == kColliderObject &&
            static_cast<const ColliderProxy*>(object->getUserPointer())->body == &own_) {
            return false;
        }
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool inWorld) override {
        if (result.m_hitFraction <= m_closestHitFraction) {
            part =
                result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        }
        return ClosestRayResultCallback::addSingleResult(result, inWorld);
    }

    int part = -1;

private:
    const BodyProxy& own_;
};

// The mass an impulse along `direction` at `offset` from the centre of mass meets.
float EffectiveMass(const btRigidBody& body, const btVector3& offset, const btVector3& direction) {
    const btVector3 arm = offset.cross(direction);
    const float inverse = body.getInvMass() + arm.dot(body.getInvInertiaTensorWorld() * arm);
    return inverse > 0.0f ? 1.0f / inverse : 0.0f;
}

}  // namespace

void WheelAction::Add(Simulation& simulation) {
    simulation_ = &simulation;
    simulation.wheels.push_back(this);
}

void WheelAction::Remove(bool simulationAlive) {
    if (simulation_ != nullptr && simulationAlive) {
        std::erase(simulation_->wheels, this);
    }
    simulation_ = nullptr;
    grounded = false;
    stepped = false;
}

BodyProxy* WheelAction::Body() const {
    return simulation_ != nullptr ? simulation_->FindBody(wheel_.transform()) : nullptr;
}

void WheelAction::Suspend(btCollisionWorld& world, float stepSeconds) {
    const WheelCollider& w = wheel_;
    const float radius = std::max(w.radius, 0.0f);
    const float travel = std::max(w.suspensionDistance, 0.0f);
    stepped = true;
    grounded = false;
    length = travel;
    hit = WheelHit{};
    body_ = Body();
    if (body_ == nullptr || !body_->inWorld) {
        return;
    }
    btRigidBody& rigid = *body_->rigid;

    // The wheel's mount on the body, as placed for this step.
    const Transform& wheelT = w.transform();
    const Quat toBody = glm::inverse(body_->rotation);
    const btTransform origin = rigid.getWorldTransform() *
                               btTransform(btQuaternion::getIdentity(), ToBt(-body_->comOffset));
    const btTransform mount =
        origin * btTransform(ToBt(toBody * wheelT.rotation()),
                             ToBt(toBody * (wheelT.position() - body_->position)));
    const btMatrix3x3& basis = mount.getBasis();
    const btVector3 up = basis * btVector3(0, 1, 0);
    const btVector3 from = mount.getOrigin();
    const float rayLength = travel + radius;
    const btVector3 to = from - up * rayLength;
    GroundRay ray(from, to, *body_);
    world.rayTest(from, to, ray);
    if (!ray.hasHit()) {
        return;
    }
    length = std::clamp(ray.m_closestHitFraction * rayLength - radius, 0.0f, travel);
    const btVector3 normal = ray.m_hitNormalWorld.normalized();
    const btVector3 contact = ray.m_hitPointWorld;
    offset_ = contact - rigid.getCenterOfMassPosition();

    // The spring pushes from its rest point on, the damper against the travel's speed; a
    // suspension never pulls the body down.
    const float compression = travel - length;
    const float rest = std::clamp(w.suspensionSpring.targetPosition, 0.0f, 1.0f) * travel;
    const float compressing = -rigid.getVelocityInLocalPoint(offset_).dot(up);
    load_ = std::max(
        w.suspensionSpring.spring * (compression - rest) + w.suspensionSpring.damper * compressing,
        0.0f);
    rigid.applyImpulse(normal * load_ * stepSeconds, offset_);

    // The tyre's axes on the ground.
    const btVector3 heading = basis * ToBt(AngleAxis(w.steerAngle, kUp) * kForward);
    forward_ = heading - normal * heading.dot(normal);
    if (forward_.length2() < 1e-8f) {
        forward_ = basis * btVector3(0, 0, 1);
    }
    forward_.normalize();
    sideways_ = normal.cross(forward_).normalized();

    grounded = true;
    hit.point = FromBt(contact);
    hit.normal = FromBt(normal);
    hit.forwardDir = FromBt(forward_);
    hit.sidewaysDir = FromBt(sideways_);
    hit.force = load_;
    const ColliderProxy* collider = ColliderOfObject(ray.m_collisionObject, ray.part);
    hit.collider = collider != nullptr ? collider->collider : nullptr;
}

void WheelAction::Brake(float& brake, float inertia) {
    const float stop = std::abs(angularSpeed) * inertia;
    if (stop <= brake) {
        angularSpeed = 0.0f;
        brake -= stop;
    } else {
        angularSpeed -= std::copysign(brake / inertia, angularSpeed);
        brake = 0.0f;
    }
}

void WheelAction::Grip(float stepSeconds) {
    const WheelCollider& w = wheel_;
    const float radius = std::max(w.radius, 0.0f);
    const float inertia =
        0.5f * std::max(w.mass, kMinimumWheelMass) * std::max(radius * radius, 1e-4f);
    angularSpeed += w.motorTorque * stepSeconds / inertia;
    float brakeLeft =
        (std::max(w.brakeTorque, 0.0f) + (grounded ? kRollingResistance * load_ * radius : 0.0f)) *
        stepSeconds;  // newton-metre-seconds
    Brake(brakeLeft, inertia);
    if (grounded) {
        btRigidBody& rigid = *body_->rigid;

        // Sideways: grip against the slide, never more than stops it in this step.
        const float sideSpeed = rigid.getVelocityInLocalPoint(offset_).dot(sideways_);
        const float sideLimit = w.sidewaysFriction.Evaluate(sideSpeed) * load_ * stepSeconds;
        const float sideImpulse = std::clamp(-sideSpeed * EffectiveMass(rigid, offset_, sideways_),
                                             -sideLimit, sideLimit);
        rigid.applyImpulse(sideways_ * sideImpulse, offset_);

        // Forward: the tyre trades the difference between its surface speed and the ground's
        // between the wheel and the body, never more than evens it out. A wheel the brake has
        // stopped stays stopped while the brake holds against the tyre's torque, so a locked
        // wheel skids.
        const float groundSpeed = rigid.getVelocityInLocalPoint(offset_).dot(forward_);
        const float slip = angularSpeed * radius - groundSpeed;
        const float limit = w.forwardFriction.Evaluate(slip) * load_ * stepSeconds;
        const float bodyMass = EffectiveMass(rigid, offset_, forward_);
        float impulse = std::clamp(slip * bodyMass, -limit, limit);
        if (angularSpeed != 0.0f || std::abs(impulse) * radius > brakeLeft) {
            impulse = bodyMass > 0.0f
                          ? std::clamp(slip / (1.0f / bodyMass + radius * radius / inertia), -limit,
                                       limit)
                          : 0.0f;
            angularSpeed -= impulse * radius / inertia;
            Brake(brakeLeft, inertia);
        }
        rigid.applyImpulse(forward_ * impulse, offset_);
        hit.forwardSlip = slip;
        hit.sidewaysSlip = sideSpeed;
    }
    spinDegrees = std::fmod(spinDegrees + glm::degrees(angularSpeed * stepSeconds), 360.0f);
}

}  // namespace engine::physics_detail
