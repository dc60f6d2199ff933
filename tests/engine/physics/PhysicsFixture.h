#pragma once

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace physics_testing {

/// A world with helpers that build the usual small scenes: a floor, boxes, bodies.
class PhysicsTest : public testing_support::WorldTest {
protected:
    /// An object at `position` with a box collider of `size`.
    engine::GameObject& Box(const std::string& name, engine::Vec3 position,
                            engine::Vec3 size = engine::Vec3(1.0f), int layer = 0) {
        engine::GameObject& object = world().CreateObject(name);
        object.transform().SetPosition(position);
        object.SetLayer(layer);
        object.AddComponent<engine::BoxCollider>().size = size;
        return object;
    }
    /// A static floor whose top face is at y = 0.
    engine::GameObject& Floor() {
        return Box("Floor", engine::Vec3(0.0f, -0.5f, 0.0f), engine::Vec3(40.0f, 1.0f, 40.0f));
    }
    /// An upright capsule body standing with its lowest point at `feet`.
    engine::Rigidbody& Character(const std::string& name, engine::Vec3 feet,
                                 engine::RigidbodyConstraints constraints) {
        engine::GameObject& object = world().CreateObject(name);
        object.transform().SetPosition(feet);
        auto& capsule = object.AddComponent<engine::CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        capsule.center = engine::Vec3(0.0f, 0.9f, 0.0f);
        auto& body = object.AddComponent<engine::Rigidbody>();
        body.constraints = constraints;
        body.mass = 60.0f;
        return body;
    }
};

}  // namespace physics_testing
