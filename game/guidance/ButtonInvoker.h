#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"

namespace game {

/// Presses another button from an event list: every click listener of Button runs, whether the
/// button is shown and interactive or not.
class ButtonInvoker final : public engine::Behaviour {
public:
    engine::Ref<engine::Button> Button;

    void OnClickInvokeButtton();
};

}  // namespace game
