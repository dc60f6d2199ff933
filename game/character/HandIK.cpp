/*
 * Start caches the animator, and each IK callback then writes the chosen hand's goal from the
 * target's current pose, so a moving object is followed. The subclass picks the hand through the
 * constructor.
 */
#include "game/character/HandIK.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void HandIK::Start() {
    animator = GetComponent<engine::Animator>();
}

void HandIK::OnAnimatorIK(int /*layer*/) {
    engine::Animator* a = animator.Get();
    engine::Transform* target = l_HandObj.Get();
    // Returning here writes neither weights nor goal for this pass.
    if (a == nullptr || !ikActive || target == nullptr) {
        return;
    }
    a->SetIKPositionWeight(goal_, 1.0f);
    a->SetIKRotationWeight(goal_, 1.0f);
    a->SetIKPosition(goal_, target->position());
    a->SetIKRotation(goal_, target->rotation());
}

namespace {
const bool kRegistered =
    engine::RegisterType<HandIK, engine::Behaviour>("HandIK", [](engine::TypeBuilder<HandIK>& t) {
        t.Field("ikActive", &HandIK::ikActive)
            .Field("l_HandObj", &HandIK::l_HandObj)
            .Field("lookObj", &HandIK::lookObj);
        t.Method("setik", &HandIK::setik);
    });
}  // namespace

}  // namespace game
