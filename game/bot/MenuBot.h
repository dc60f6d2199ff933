#pragma once

#include "engine/core/World.h"

namespace game {

/// Goes through the front end as a player would, for headless runs and tests: waits out the
/// splash, presses Play in the main menu, and in the level selection pages to the highest open
/// level and presses Play there. It looks at each screen for kLook seconds before each press.
class MenuBot {
public:
    explicit MenuBot(engine::World& world) : world_(world) {}

    /// Decides the coming frame's presses, `dt` seconds after the previous Step. True while a
    /// front-end screen is up, so that nothing else steers.
    bool Step(float dt);

    /// Seconds the bot looks at a screen before pressing.
    static constexpr float kLook = 0.5f;

private:
    engine::World& world_;
    float shown_ = 0.0f;
};

}  // namespace game
