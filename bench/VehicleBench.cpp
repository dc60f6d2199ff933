// The physics step of the test environment with a four-wheeled car and a two-wheeled bicycle
// body on its ground, beside the same step without them, in the same run. The car drives round
// in circles through its CarController, which sets its wheels before each step as it does in
// the game. The interleaving helper's "engine" figures are the step with the vehicles and its
// "direct" figures the step without; "ratio" is how much the vehicles add.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/Interleaved.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/internal/Simulation.h"
#include "engine/scene/SceneManager.h"
#include "engine/vehicles/CarController.h"
#include "game/vehicles/CycleController.h"

namespace {

using engine::Vec3;

constexpr float kStep = 0.02f;

engine::WorldOptions Options() {
    engine::WorldOptions options;
    // Settings are only read, and the folder does not exist: nothing is written anywhere.
    options.dataFolder = std::filesystem::temp_directory_path() / "koravelle-bench-none";
    return options;
}

// A body with a box of `size` and wheels of `radius` at `mounts`, resting on the ground; with
// `controller`, a CarController that steers the first two wheels and drives the others.
engine::Rigidbody& Vehicle(engine::World& world, Vec3 position, float mass, Vec3 size, float radius,
                           const std::vector<Vec3>& mounts, bool controller = false) {
    engine::GameObject& root = world.CreateObject("Vehicle");
    root.transform().SetPosition(position);
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.center = Vec3(0.0f, size.y * 0.5f, 0.0f);
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.mass = mass;
    engine::CarController* car = controller ? &root.AddComponent<engine::CarController>() : nullptr;
    for (const Vec3& mount : mounts) {
        engine::GameObject& object = world.CreateObject("Wheel");
        object.transform().SetParent(&root.transform(), false);
        object.transform().SetLocalPosition(mount);
        auto& wheel = object.AddComponent<engine::WheelCollider>();
        wheel.radius = radius;
        if (car != nullptr) {
            const bool front = car->wheels.size() < 2;
            car->wheels.push_back({&wheel, nullptr, front, !front});
        }
    }
    return body;
}

// The test environment loaded and settled in a world of its own.
std::unique_ptr<engine::World> Environment() {
    auto world = std::make_unique<engine::World>(Options());
    world->Scenes().LoadScene("Test Environment");
    world->Tick(kStep);
    return world;
}

void Settle(engine::World& world) {
    for (int i = 0; i < 100; ++i) {
        world.Tick(kStep);
    }
}

// Steps the library's side of a world directly: the worlds are nested, and only the inner one
// may tick, so the timed loop leaves the frame out and times the car's controller and the
// physics step alone.
float StepPhysics(engine::World& world, const engine::Rigidbody* probe,
                  engine::CarController* car = nullptr) {
    if (car != nullptr) {
        car->FixedUpdate();
    }
    world.System<engine::PhysicsWorld>().Simulation().Step(kStep);
    return probe != nullptr ? probe->transform().position().y : 0.0f;
}

void BM_VehiclePhysicsStep(benchmark::State& state) {
    // The world without vehicles is made and settled first; it must not tick once the second
    // world is current.
    const std::unique_ptr<engine::World> plain = Environment();
    Settle(*plain);
    const std::unique_ptr<engine::World> vehicles = Environment();
    const engine::Rigidbody& car = Vehicle(
        *vehicles, Vec3(30.0f, 0.45f, -30.0f), 1000.0f, Vec3(1.6f, 0.5f, 3.6f), 0.35f,
        {{-0.75f, 0.0f, 1.3f}, {0.75f, 0.0f, 1.3f}, {-0.75f, 0.0f, -1.3f}, {0.75f, 0.0f, -1.3f}},
        true);
    auto& controller = *car.gameObject().GetComponent<engine::CarController>();
    // Slow and to the left, so that its circle stays on the ground and clear of the bicycle.
    controller.maxSpeed = 6.0f;
    vehicles->System<engine::Input>().SetRaw("Vertical", 0.5f);
    vehicles->System<engine::Input>().SetRaw("Horizontal", -1.0f);
    engine::Rigidbody& bicycle =
        Vehicle(*vehicles, Vec3(25.0f, 0.45f, -30.0f), 80.0f, Vec3(0.1f, 0.6f, 1.6f), 0.33f,
                {{0.0f, 0.0f, 0.55f}, {0.0f, 0.0f, -0.55f}});
    // Held upright, as its rider's controller does in the game.
    bicycle.constraints = engine::RigidbodyConstraints::FreezeRotationX |
                          engine::RigidbodyConstraints::FreezeRotationZ;
    Settle(*vehicles);
    for (const engine::Rigidbody* body : {&car, static_cast<const engine::Rigidbody*>(&bicycle)}) {
        for (const engine::Transform* child : body->transform().children()) {
            const auto* wheel = child->gameObject().GetComponent<engine::WheelCollider>();
            if (wheel == nullptr || !wheel->isGrounded()) {
                state.SkipWithError("a vehicle does not stand on its wheels");
                return;
            }
        }
    }
    bench_support::InterleaveEngineAndDirect(
        state, 1.0, 1e6, "us_per_step", [&] { return StepPhysics(*vehicles, &car, &controller); },
        [&] { return StepPhysics(*plain, nullptr); });
}
BENCHMARK(BM_VehiclePhysicsStep)->MinTime(1.0);

// A fixed step of a ridden bicycle: the controller's step (inputs, upright clamp, steering,
// torque, wheel, pedal and crank models, foot weights, the rider's animator, the dust) and the
// physics step, beside the physics step with the same torque and steering written straight into
// the wheels. "ratio" is what the controller adds to the step.
void BM_BicycleControllerStep(benchmark::State& state) {
    const std::unique_ptr<engine::World> world = Environment();
    engine::Rigidbody& body =
        Vehicle(*world, Vec3(25.0f, 0.45f, -30.0f), 80.0f, Vec3(0.1f, 0.6f, 1.6f), 0.33f,
                {{0.0f, 0.0f, 0.55f}, {0.0f, 0.0f, -0.55f}});
    body.constraints = engine::RigidbodyConstraints::FreezeRotationX |
                       engine::RigidbodyConstraints::FreezeRotationZ;
    body.drag = 1.0f;  // about 3 m/s at full pedalling
    engine::GameObject& root = body.gameObject();
    auto child = [&](const char* name) -> engine::GameObject& {
        engine::GameObject& object = world->CreateObject(name);
        object.transform().SetParent(&root.transform(), false);
        return object;
    };
    auto& hub = root.AddComponent<engine::BicycleInputHub>();
    auto& cycle = root.AddComponent<game::CycleController>();
    cycle.controlHub = hub;
    cycle.maxTorque = 40.0f;
    cycle.centerOfMass = child("Centre Of Mass").transform();
    cycle.wheelColliders.clear();
    cycle.wheelMeshes.clear();
    for (const engine::Transform* wheel : root.transform().children()) {
        if (auto* collider = wheel->gameObject().GetComponent<engine::WheelCollider>()) {
            cycle.wheelColliders.emplace_back(collider);
            cycle.wheelMeshes.emplace_back(&child("Wheel Model"));
        }
    }
    cycle.paddleMesh = child("Crank");
    cycle.paddleReferenceRotation = child("Level").transform();
    cycle.paddleMeshes = {&child("Right Pedal"), &child("Left Pedal")};
    cycle.steeringWheelMesh = child("Handlebar");
    engine::GameObject& rider = child("Rider");
    engine::BuildHumanoidRig(rider);
    cycle.Character = rider.AddComponent<engine::Animator>();
    cycle.IK = rider.AddComponent<engine::FullBodyBipedIK>();
    cycle.dustParticles = child("Dust").AddComponent<engine::ParticleSystem>();
    // Ridden: full pedalling, steering gently left, on a circle of about 8 m that stays on the
    // open ground south-west of the start.
    engine::Input::SetAxisRaw("Vertical", 1.0f);
    engine::Input::SetAxisRaw("Horizontal", -0.2f);
    Settle(*world);
    if (cycle.wheelColliders.size() != 2 || !cycle.wheelColliders[1]->isGrounded() ||
        engine::Length(body.velocity()) < 1.0f) {
        state.SkipWithError("the bicycle is not being ridden");
        return;
    }
    engine::WheelCollider& front = *cycle.wheelColliders[0];
    engine::WheelCollider& rear = *cycle.wheelColliders[1];
    bench_support::InterleaveEngineAndDirect(
        state, 1.0, 1e6, "us_per_step",
        [&] {
            cycle.FixedUpdate();
            return StepPhysics(*world, &body);
        },
        [&] {
            front.steerAngle = cycle.maxSteer * hub.Steering();
            front.motorTorque = cycle.maxTorque * hub.Forward();
            rear.motorTorque = cycle.maxTorque * hub.Forward();
            return StepPhysics(*world, &body);
        });
}
BENCHMARK(BM_BicycleControllerStep)->MinTime(1.0);

}  // namespace
