#pragma once

#include <string>

#include "engine/animation/StateMachineBehaviour.h"

namespace game {

/// On a state of an animator controller: clears the animator bool BoolString on leaving it.
class m_AnimatorExitBool final : public engine::StateMachineBehaviour {
public:
    std::string BoolString;

    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                     int layer) override;
};

}  // namespace game
