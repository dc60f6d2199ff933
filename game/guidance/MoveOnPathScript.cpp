/*
 * Walks an object along a list of waypoints, one small move per physics step. CurrentWayPointID
 * says which waypoint is next and wayPoints_Completed stops the walk; both persist between steps,
 * and Reset_waypoints clears them together. A step moves, turns, tests for arrival and then
 * handles the end of the list.
 */
#include "game/guidance/MoveOnPathScript.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void MoveOnPathScript::FixedUpdate() {
    if (wayPoints_Completed || !PathToFollow || PathToFollow->path_objs.empty()) {
        return;
    }
    const auto& waypoints = PathToFollow->path_objs;
    const int count = static_cast<int>(waypoints.size());
    // An index a designer set below zero starts from the first waypoint; one past the end
    // counts as having passed the last.
    CurrentWayPointID = std::max(CurrentWayPointID, 0);
    if (CurrentWayPointID < count) {
        if (const engine::Transform* waypoint = waypoints[CurrentWayPointID].Get()) {
            const float dt = engine::Time::deltaTime();
            engine::Transform& self = transform();
            const engine::Vec3 target = waypoint->position();
            // Measured before the move, so arrival is judged from where the step began. With
            // reachDistance 1 and a step of 0.04 m, a mover 1.03 m away ends at 0.99 m and is
            // counted on the next step.
            const float distance = engine::Distance(self.position(), target);
            const engine::Vec3 moved = engine::MoveTowards(self.position(), target, dt * speed);
            self.SetPosition(moved);
            // Standing on the waypoint leaves no direction to face; the rotation stays.
            if (const engine::Vec3 ahead = target - moved; engine::Length(ahead) > 1e-5f) {
                // Covers a fraction of the remaining turn: a 0.02 s step at rotationSpeed 5 takes
                // a tenth of it, so turning eases off near the heading.
                self.SetRotation(engine::Slerp(self.rotation(), engine::LookRotation(ahead),
                                               dt * rotationSpeed));
            }
            if (distance <= reachDistance) {
                ++CurrentWayPointID;
            }
        } else {
            ++CurrentWayPointID;  // a destroyed waypoint is passed over
        }
    }
    // Tested after the move, so the step that passes the last waypoint also completes the path:
    // with 3 waypoints, index 2 becomes 3 and ends it at once.
    if (CurrentWayPointID >= count) {
        complete_Event.Invoke();
        if (Loop) {
            // The mover is not put back at the start; it travels from where it stands to waypoint
            // 0.
            CurrentWayPointID = 0;
        } else {
            wayPoints_Completed = true;
        }
    }
}

void MoveOnPathScript::Reset_waypoints() {
    CurrentWayPointID = 0;
    wayPoints_Completed = false;
}

namespace {
const bool kRegistered = engine::RegisterType<MoveOnPathScript, engine::Behaviour>(
    "MoveOnPathScript", [](engine::TypeBuilder<MoveOnPathScript>& t) {
        t.Field("PathToFollow", &MoveOnPathScript::PathToFollow)
            .Field("CurrentWayPointID", &MoveOnPathScript::CurrentWayPointID)
            .Field("speed", &MoveOnPathScript::speed)
            .Field("reachDistance", &MoveOnPathScript::reachDistance)
            .Field("rotationSpeed", &MoveOnPathScript::rotationSpeed)
            .Field("Loop", &MoveOnPathScript::Loop)
            .Field("complete_Event", &MoveOnPathScript::complete_Event)
            .Field("wayPoints_Completed", &MoveOnPathScript::wayPoints_Completed);
        t.Method("Reset_waypoints", &MoveOnPathScript::Reset_waypoints);
    });
}  // namespace

}  // namespace game
