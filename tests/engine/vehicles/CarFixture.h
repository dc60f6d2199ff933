#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicles/CarController.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace vehicles_testing {

/// A world with a 1000 kg car driven by a CarController on four wheels (front steering, rear
/// drive), each wheel with a model, standing on a large flat ground (or one tilted by `slope`
/// degrees about the x axis, rising along +z).
class CarTest : public physics_testing::PhysicsTest {
protected:
    engine::CarController& MakeCar(float slope = 0.0f) {
        engine::GameObject& ground =
            Box("Ground", engine::Vec3(0.0f, -0.5f, 0.0f), engine::Vec3(600.0f, 1.0f, 600.0f));
        ground.transform().SetRotation(engine::Euler(engine::Vec3(-slope, 0.0f, 0.0f)));
        engine::GameObject& root = world().CreateObject("Car");
        root.transform().SetPosition(engine::Vec3(0.0f, 0.45f, 0.0f));
        root.transform().SetRotation(engine::Euler(engine::Vec3(-slope, 0.0f, 0.0f)));
        auto& box = root.AddComponent<engine::BoxCollider>();
        box.size = engine::Vec3(1.6f, 0.5f, 3.6f);
        box.center = engine::Vec3(0.0f, 0.2f, 0.0f);
        root.AddComponent<engine::Rigidbody>().mass = 1000.0f;
        auto& car = root.AddComponent<engine::CarController>();
        const engine::Vec3 corners[] = {
            {-0.75f, 0.0f, 1.3f}, {0.75f, 0.0f, 1.3f}, {-0.75f, 0.0f, -1.3f}, {0.75f, 0.0f, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& object = world().CreateObject("Wheel");
            object.transform().SetParent(&root.transform(), false);
            object.transform().SetLocalPosition(corners[i]);
            auto& wheel = object.AddComponent<engine::WheelCollider>();
            wheel.radius = 0.35f;
            engine::GameObject& model = world().CreateObject("Wheel Model");
            model.transform().SetParent(&root.transform(), false);
            car.wheels.push_back({&wheel, &model.transform(), i < 2, i >= 2});
        }
        return car;
    }

    engine::Input& input() { return world().System<engine::Input>(); }
    /// Holds the throttle and steering axes as keys would.
    void Drive(float throttle, float steer) {
        input().SetRaw("Vertical", throttle);
        input().SetRaw("Horizontal", steer);
    }
    /// The car's heading in degrees, positive turned right from +z.
    static float Heading(const engine::CarController& car) {
        const engine::Vec3 facing = engine::ProjectOnPlane(car.transform().forward(), engine::kUp);
        return engine::SignedAngle(engine::kForward, facing, engine::kUp);
    }
};

}  // namespace vehicles_testing
