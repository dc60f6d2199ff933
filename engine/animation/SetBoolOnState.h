#pragma once

#include <string>

#include "engine/animation/StateMachineBehaviour.h"

namespace engine {

/// State behaviour that sets an animator bool when its state is entered and when it is left,
/// so that a controller can raise flags ("Jumping", "Interacting") for as long as a state plays.
class SetBoolOnState final : public StateMachineBehaviour {
public:
    /// The bool to set; empty sets nothing.
    std::string parameter;
    bool setOnEnter = true;
    bool enterValue = true;
    bool setOnExit = true;
    bool exitValue = false;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace engine
