#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "game/guidance/EditorPathScript.h"

namespace game {

/// Moves its object along the waypoints of an EditorPathScript, one step per physics step,
/// turning it to face the waypoint ahead; a moving platform, a walking extra.
class MoveOnPathScript final : public engine::Behaviour {
public:
    engine::Ref<EditorPathScript> PathToFollow;
    /// Index of the waypoint being approached.
    int CurrentWayPointID = 0;
    /// Metres per second.
    float speed = 0.0f;
    /// Metres from a waypoint at which it counts as reached.
    float reachDistance = 1.0f;
    /// Turning rate factor, per second.
    float rotationSpeed = 5.0f;
    /// Start again at waypoint 0 after the last.
    bool Loop = false;
    /// Raised each time the last waypoint is passed.
    engine::EventList complete_Event;
    /// Set when a mover without Loop has passed its last waypoint; it then stands still.
    bool wayPoints_Completed = false;

    /// One movement step, with the physics step as its time step.
    void FixedUpdate() override;
    /// Starts over from the first waypoint.
    void Reset_waypoints();
};

}  // namespace game
