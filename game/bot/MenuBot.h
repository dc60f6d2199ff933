#pragma once

#include "engine/core/World.h"

namespace game {

/// Goes through the front end as a player would, for headless runs and tests: waits out the
/// splash, presses Play in the main menu, and in the level selection pages to the highest
/// playable level (open, and made) and presses Play there. It looks at each screen for kLook
/// seconds before each press.
/// Over any scene, it answers the rating pop-up with "Later", closes interstitials and watches
/// rewarded videos to their end before closing them.
class MenuBot {
public:
    explicit MenuBot(engine::World& world) : world_(world) {}

    /// Decides the coming frame's presses, `dt` seconds after the previous Step. True while a
    /// front-end screen is up, so that nothing else steers.
    bool Step(float dt);

    /// Seconds the bot looks at a screen before pressing.
    static constexpr float kLook = 0.5f;

private:
    /// While the rating pop-up or a full-screen ad is up: answers or closes it after kLook
    /// seconds. Whether one is up.
    bool AnswerOverlays(float dt);

    engine::World& world_;
    float shown_ = 0.0f;
    float overlayShown_ = 0.0f;
};

}  // namespace game
