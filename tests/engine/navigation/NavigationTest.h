#pragma once

#include <string>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSystem.h"
#include "tests/support/TestWorld.h"

namespace navigation_testing {

/// A world with the small layouts the navigation tests walk: a floor, walls, a closed room.
class NavigationTest : public testing_support::WorldTest {
protected:
    /// An object at `center` with a box collider of `size`.
    engine::GameObject& Box(const std::string& name, engine::Vec3 center, engine::Vec3 size);
    /// A 30 by 30 m floor whose top is at y = 0, centred on the origin.
    engine::GameObject& Floor() {
        return Box("Floor", engine::Vec3(0.0f, -0.5f, 0.0f), engine::Vec3(30.0f, 1.0f, 30.0f));
    }
    /// A wall 0.4 m thick along x = 0 across the floor, with a door from z = 4 to z = 6.
    void WallWithDoor() {
        Box("Wall South", engine::Vec3(0.0f, 1.0f, -5.5f), engine::Vec3(0.4f, 2.0f, 19.0f));
        Box("Wall North", engine::Vec3(0.0f, 1.0f, 10.5f), engine::Vec3(0.4f, 2.0f, 9.0f));
    }
    /// Four walls around the square from (8, 8) to (12, 12), with no way in.
    void ClosedRoom() {
        Box("Room West", engine::Vec3(8.0f, 1.0f, 10.0f), engine::Vec3(0.4f, 2.0f, 4.4f));
        Box("Room East", engine::Vec3(12.0f, 1.0f, 10.0f), engine::Vec3(0.4f, 2.0f, 4.4f));
        Box("Room South", engine::Vec3(10.0f, 1.0f, 8.0f), engine::Vec3(4.4f, 2.0f, 0.4f));
        Box("Room North", engine::Vec3(10.0f, 1.0f, 12.0f), engine::Vec3(4.4f, 2.0f, 0.4f));
    }

    /// Builds the mesh from what the world holds now and waits for it.
    engine::NavMeshSystem& BuildNow() {
        auto& system = world().System<engine::NavMeshSystem>();
        system.Rebuild();
        system.WaitUntilReady();
        return system;
    }

    engine::NavMeshAgent& Agent(const std::string& name, engine::Vec3 position,
                                float radius = 0.4f) {
        engine::GameObject& object = world().CreateObject(name);
        object.transform().SetPosition(position);
        auto& agent = object.AddComponent<engine::NavMeshAgent>();
        agent.radius = radius;
        agent.height = 1.8f;
        agent.speed = 3.5f;
        agent.acceleration = 8.0f;
        return agent;
    }
};

}  // namespace navigation_testing
