/*
 * Turns the ground height and slope under each animated foot into goals for the feet of a
 * FullBodyBipedIK. It moves no bones itself: Solve writes positions, rotations and weights into
 * the two foot effectors, and the body's own solve acts on them afterwards. It must therefore run
 * between the body's BeginFrame, which restores the animated feet, and the body's Solve.
 */
#include "engine/ik/GrounderFBBIK.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ik/IKSystem.h"
#include "engine/ik/IKWeight.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

const bool kRegistered =
    RegisterType<GrounderFBBIK, Behaviour>("GrounderFBBIK", [](TypeBuilder<GrounderFBBIK>& t) {
        t.Field("ik", &GrounderFBBIK::ik)
            .Field("weight", &GrounderFBBIK::weight)
            .Field("maxStep", &GrounderFBBIK::maxStep)
            .Field("groundLayers", &GrounderFBBIK::groundLayers);
    });

}  // namespace

// The lambda reads groundLayers at each cast, so a changed mask counts from the next one.
GrounderFBBIK::GrounderFBBIK()
    : physicsProbe_(
          [this](Vec3 origin, Vec3 direction, float maxDistance, Vec3& hitPoint, Vec3& hitNormal) {
              RaycastHit hit;
              if (!Physics::Raycast(origin, direction, hit, maxDistance, groundLayers,
                                    QueryTriggerInteraction::Ignore)) {
                  return false;
              }
              hitPoint = hit.point;
              hitNormal = hit.normal;
              return true;
          }) {
}

void GrounderFBBIK::OnEnable() {
    gameObject().scene().World().System<IKSystem>().Add(*this);
}

void GrounderFBBIK::OnDisable() {
    gameObject().scene().World().System<IKSystem>().Remove(*this);
    // Left in place, the last goals would hold the feet where the ground was while the
    // character moves on.
    if (FullBodyBipedIK* body = Body()) {
        for (IKEffector* effector : {&body->leftFootEffector, &body->rightFootEffector}) {
            effector->positionWeight = 0.0f;
            effector->rotationWeight = 0.0f;
        }
    }
}

FullBodyBipedIK* GrounderFBBIK::Body() const {
    return ik ? ik.Get() : GetComponent<FullBodyBipedIK>();
}

void GrounderFBBIK::Solve() {
    FullBodyBipedIK* body = Body();
    if (body == nullptr || !body->IsActiveAndEnabled()) {
        return;
    }
    Ground(*body, HumanBodyBones::LeftFoot, body->leftFootEffector);
    Ground(*body, HumanBodyBones::RightFoot, body->rightFootEffector);
}

void GrounderFBBIK::Ground(FullBodyBipedIK& body, HumanBodyBones foot, IKEffector& effector) {
    const Transform* bone = body.Bone(foot);
    if (bone == nullptr) {
        return;
    }
    // A negative maxStep counts as 0, which keeps the clamp range below from turning inside out.
    const float step = std::max(maxStep, 0.0f);
    const float groundLevel = body.Root().position().y;
    const Vec3 animated = bone->position();
    const Vec3 origin(animated.x, groundLevel + step, animated.z);

    Vec3 hitPoint(0.0f);
    Vec3 hitNormal = kUp;
    float lift = 0.0f;
    Quat tilt = kQuatIdentity;
    const GroundProbe& probe = groundProbe ? groundProbe : physicsProbe_;
    // With the root at height 2 and a maxStep of 0.5, the ray runs from 2.5 down to 1.5. Ground at
    // 2.3 gives a lift of 0.3, so a foot animated at 2.1 gets its goal at 2.4 and keeps its height
    // above the ground. A miss leaves lift and tilt neutral, which makes the animated foot the
    // goal.
    if (probe(origin, -kUp, 2.0f * step, hitPoint, hitNormal)) {
        lift = Clamp(hitPoint.y - groundLevel, -step, step);
        tilt = FromToRotation(kUp, hitNormal);
    }
    effector.position = animated + kUp * lift;
    effector.rotation = tilt * bone->rotation();
    effector.positionWeight = IKWeight(weight);
    effector.rotationWeight = IKWeight(weight);
}

}  // namespace engine
