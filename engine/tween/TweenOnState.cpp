/*
 * Turns entry into an animator state into a RestartById call on the TweenAnimation beside the
 * animator, so a tween still waiting for a restart plays too; an object without that component is
 * left alone.
 */
#include "engine/tween/TweenOnState.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenAnimation.h"

namespace engine {

void TweenOnState::OnStateEnter(Animator& animator, const AnimatorStateInfo& /*state*/,
                                int /*layer*/) {
    if (id.empty()) {
        return;
    }
    if (auto* tweens = animator.gameObject().GetComponent<TweenAnimation>()) {
        tweens->RestartById(id);
    }
}

namespace {

const bool kRegistered = RegisterStateBehaviour<TweenOnState>(
    "TweenOnState", [](TypeBuilder<TweenOnState>& t) { t.Field("id", &TweenOnState::id); });

}  // namespace

}  // namespace engine
