#pragma once

#include "engine/math/Math.h"
#include "engine/vehicles/CarController.h"

namespace game {

class TriggerEvents;

/// The bot's driving: while the player's car (the game manager's PlayerCar) is out, it drives
/// the car towards a marked zone with the throttle and steering axes, as a player with the keys
/// would: straight at it, steering in proportion to the angle to it, slowing for sharp turns and
/// as the zone comes near. (The walkers' navigation mesh does not keep to the road, so the car's
/// marks stand in sight of each other along it, as the rings at the corners of the road loop do.) A
/// zone that is a ParkingBay it parks in: it slows down to stop with the car's middle on the bay's,
/// backs up if it rolled past, and lets go of the pedals there so that the car's brakes hold it.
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

    /// Metres along the car from the bay's centre within which the bot stops, and from which on
    /// it keeps the wheel straight.
    static constexpr float kParkTolerance = 0.25f;
    static constexpr float kParkStraight = 2.0f;

private:
    void Park(const engine::CarController& car, engine::Vec3 bay);
};

}  // namespace game
