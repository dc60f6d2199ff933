#pragma once

#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"

namespace game {

/// The bot's riding: while the game manager's bicycle is active, rides it as a player with the
/// keys would, through the "Vertical" and "Horizontal" axes that the bicycle's input hub reads,
/// towards the nearest active zone that fires for the bicycle (a TriggerEvents listing the
/// bicycle's tag), along the navigation route. With no such zone it presses the first button of
/// the bicycle's controls (the "Get Off" button), so it does not ride away from its mission.
class RideBot {
public:
    /// Decides the coming frame's riding input. Whether the bicycle is active (the walking bot
    /// then has nothing to do).
    bool Step(engine::World& world);

    /// Degrees off the heading at which the bot steers fully.
    static constexpr float kFullSteer = 30.0f;
    /// Degrees off the heading beyond which it pedals gently, to turn on the spot.
    static constexpr float kSharpTurn = 60.0f;

private:
    engine::NavMeshPath route_;
};

}  // namespace game
