#pragma once

#include <string>

#include "engine/animation/StateMachineBehaviour.h"

namespace game {

/// On a state of an animator controller: sets the animator bool BoolString on entering the
/// state, on every update in it and on leaving it.
class m_AnimatorSetBool final : public engine::StateMachineBehaviour {
public:
    std::string BoolString = "StickToGround";
    bool BoolEnterValue = false;
    bool BoolUpdate = false;
    bool BoolExitValue = false;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                      int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                       int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                     int layer) override;
};

}  // namespace game
