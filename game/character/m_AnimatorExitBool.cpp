/*
 * Clears one named animator bool on state exit and does nothing on entry or update.
 */
#include "game/character/m_AnimatorExitBool.h"

#include "engine/animation/Animator.h"

namespace game {

void m_AnimatorExitBool::OnStateExit(engine::Animator& animator,
                                     const engine::AnimatorStateInfo& /*state*/, int /*layer*/) {
    animator.SetBool(BoolString, false);
}

namespace {
const bool kRegistered = engine::RegisterStateBehaviour<m_AnimatorExitBool>(
    "m_AnimatorExitBool", [](engine::TypeBuilder<m_AnimatorExitBool>& t) {
        // The parameter's name comes in through this field; no code in the class assigns it.
        t.Field("BoolString", &m_AnimatorExitBool::BoolString);
    });
}  // namespace

}  // namespace game
