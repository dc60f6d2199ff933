/*
 * Writes one animator bool from the enter and exit hooks, each with its own switch and value. By
 * default the bool is true from enter to exit and false afterwards.
 */
#include "engine/animation/SetBoolOnState.h"

#include "engine/animation/Animator.h"

namespace engine {

void SetBoolOnState::OnStateEnter(Animator& animator, const AnimatorStateInfo& /*state*/,
                                  int /*layer*/) {
    if (setOnEnter && !parameter.empty()) {
        animator.SetBool(parameter, enterValue);
    }
}

void SetBoolOnState::OnStateExit(Animator& animator, const AnimatorStateInfo& /*state*/,
                                 int /*layer*/) {
    if (setOnExit && !parameter.empty()) {
        animator.SetBool(parameter, exitValue);
    }
}

namespace {
// Registration happens during static initialisation; the strings below are the keys by which
// controller files set the fields.
const bool kRegistered =
    RegisterStateBehaviour<SetBoolOnState>("SetBoolOnState", [](TypeBuilder<SetBoolOnState>& t) {
        t.Field("parameter", &SetBoolOnState::parameter)
            .Field("setOnEnter", &SetBoolOnState::setOnEnter)
            .Field("enterValue", &SetBoolOnState::enterValue)
            .Field("setOnExit", &SetBoolOnState::setOnExit)
            .Field("exitValue", &SetBoolOnState::exitValue);
    });
}  // namespace

}  // namespace engine
