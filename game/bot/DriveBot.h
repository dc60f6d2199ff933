#pragma once

#include "engine/navigation/NavMesh.h"

namespace game {

class TriggerEvents;

/// The bot's driving: while the player's car (the game manager's PlayerCar) is out, it drives
/// the car towards a marked zone with the throttle and steering axes, as a player with the keys
/// would: along the navigation route's corners, steering in proportion to the angle to the next
/// one, slowing for sharp turns and as the zone comes near.
class DriveBot {
public:
    /// Sets the coming frame's "Vertical" and "Horizontal" axes for driving towards `zone`
    /// (none: brakes to a stop). Whether the car is out; when it is not, touches nothing.
    bool Step(const TriggerEvents* zone);

    /// Metres per second on a straight stretch, in a sharp turn, and the speed lost per metre
    /// closer to the zone once within kTopSpeed / kSlowDown metres of it.
    static constexpr float kTopSpeed = 9.0f;
    static constexpr float kCornerSpeed = 3.0f;
    static constexpr float kSlowDown = 0.6f;
    /// Degrees off the way to the next corner that count as a sharp turn, and that give full
    /// steering lock.
    static constexpr float kSharpTurn = 35.0f;
    static constexpr float kFullLock = 25.0f;

private:
    engine::NavMeshPath route_;
};

}  // namespace game
