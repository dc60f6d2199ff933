/*
 * Writes one animator bool at three moments of a state's life, with a separate configured value
 * for each. The instance holds only settings, so the outcome depends on the order of the
 * callbacks.
 */
#include "game/character/m_AnimatorSetBool.h"

#include "engine/animation/Animator.h"

namespace game {

void m_AnimatorSetBool::OnStateEnter(engine::Animator& animator,
                                     const engine::AnimatorStateInfo& /*state*/, int /*layer*/) {
    animator.SetBool(BoolString, BoolEnterValue);
}

void m_AnimatorSetBool::OnStateUpdate(engine::Animator& animator,
                                      const engine::AnimatorStateInfo& /*state*/, int /*layer*/) {
    // Rewritten on every update, so a value set elsewhere, or by OnStateEnter, lasts only until
    // the next update of this state.
    animator.SetBool(BoolString, BoolUpdate);
}

void m_AnimatorSetBool::OnStateExit(engine::Animator& animator,
                                    const engine::AnimatorStateInfo& /*state*/, int /*layer*/) {
    // This value stays after the state until something else writes the bool.
    animator.SetBool(BoolString, BoolExitValue);
}

namespace {
const bool kRegistered = engine::RegisterStateBehaviour<m_AnimatorSetBool>(
    "m_AnimatorSetBool", [](engine::TypeBuilder<m_AnimatorSetBool>& t) {
        t.Field("BoolString", &m_AnimatorSetBool::BoolString)
            .Field("BoolEnterValue", &m_AnimatorSetBool::BoolEnterValue)
            .Field("BoolUpdate", &m_AnimatorSetBool::BoolUpdate)
            .Field("BoolExitValue", &m_AnimatorSetBool::BoolExitValue);
    });
}  // namespace

}  // namespace game
