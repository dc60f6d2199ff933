#pragma once

#include <string>

#include "engine/animation/StateMachineBehaviour.h"

namespace engine {

/// State behaviour that restarts the tweens with an id of the TweenAnimation on the animator's
/// object when its state is entered: a HUD panel's "Open" and "Closed" states slide or scale
/// the panel in and out.
class TweenOnState final : public StateMachineBehaviour {
public:
    /// The id to restart; empty restarts nothing.
    std::string id;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace engine
