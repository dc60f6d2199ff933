#pragma once

// NavMeshAgent: a character that walks the navigation mesh to a destination.
//
//   agent->SetDestination(target);        // plans a path; false when none can be found now
//   agent->pathPending()                  // a path is being planned (the mesh is being built)
//   agent->hasPath(), agent->pathStatus(), agent->remainingDistance()
//   agent->desiredVelocity()              // where it wants to go, metres per second
//   agent->velocity()                     // how it moves
//   agent->Warp(position);                // places it on the mesh and drops its path
//   agent->isStopped = true;              // stands, keeping its path
//
// Agents step with the fixed steps, all together, so that they steer around each other. With
// updatePosition the agent moves its object (and follows it when other code moves the object);
// without, it moves on its own (nextPosition) and the object stays. With updateRotation it
// turns its object towards where it walks, at angularSpeed. An agent off the mesh, an
// unreachable destination and a scene without a mesh are ordinary states: no path, zero
// desired velocity.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavMeshSystem;

class NavMeshAgent final : public Behaviour {
public:
    float speed = 3.5f;           ///< top speed, metres per second
    float angularSpeed = 120.0f;  ///< turning, degrees per second
    float acceleration = 8.0f;    ///< metres per second squared
    float stoppingDistance = 0;   ///< it stops this far from the destination
    float radius = 0.5f;          ///< kept clear of other agents and walls
    float height = 2.0f;
    bool isStopped = false;  ///< stands (decelerating), keeping its path
    bool updatePosition = true;
    bool updateRotation = true;
    int areaMask = NavMesh::AllAreas;

    /// Plans a path to `target` (moved to the nearest point on the mesh). True when planning
    /// could start: a path was found (complete or partial), or the mesh is still being built and
    /// the path will be planned once it is in place (pathPending).
    bool SetDestination(Vec3 target);
    /// The destination asked for last.
    Vec3 destination() const { return destination_; }
    /// Moves the agent to the nearest point on the mesh near `position` and drops its path.
    /// False when there is no mesh there; the object is moved anyway.
    bool Warp(Vec3 position);
    /// Drops the path; the agent decelerates to a stand.
    void ResetPath();

    bool pathPending() const;
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    /// Along the path from the agent to its end; 0 without a path.
    float remainingDistance() const;
    Vec3 desiredVelocity() const { return desiredVelocity_; }
    Vec3 velocity() const { return velocity_; }
    /// Where the agent is on the mesh (the object's position when it moves its object).
    Vec3 nextPosition() const { return position_; }
    bool isOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;
    NavMeshSystem* system_ = nullptr;  // while enabled
    int slot_ = -1;                    // index in the system's agent table
    Vec3 destination_{0.0f};
    Vec3 desiredVelocity_{0.0f};
    Vec3 velocity_{0.0f};
    Vec3 position_{0.0f};
};

}  // namespace engine
