#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace game {

/// The splash screen: when it starts it runs the clock at normal speed and opens "Main Menu"
/// three seconds of game time later.
class Splash final : public engine::Behaviour {
public:
    /// Seconds of game time the splash shows.
    static constexpr float kShowFor = 3.0f;

    void Start() override;

private:
    engine::Routine ShowThenLoad();
    void LoadMainMenu();
};

}  // namespace game
