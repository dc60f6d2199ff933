#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::Vec3;
using engine::WheelCollider;
using physics_testing::PhysicsTest;

constexpr float kStep = 0.02f;  // frames of one fixed step each

// A car of 1000 kg: a 1.6 x 0.5 x 3.6 m box, its four wheels of 0.35 m radius at the corners of
// a 1.5 x 2.6 m rectangle. The front wheels are 0 and 1.
struct Car {
    engine::Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
    engine::Transform& transform() const { return body->transform(); }
    Vec3 position() const { return body->transform().position(); }
    float speed() const { return engine::Length(body->velocity()); }
    void Drive(float torque, float brake, float steer) const {
        for (size_t i = 0; i < wheels.size(); ++i) {
            wheels[i]->motorTorque = i >= 2 ? torque : 0.0f;
            wheels[i]->brakeTorque = brake;
            wheels[i]->steerAngle = i < 2 ? steer : 0.0f;
        }
    }
};

class WheelColliderTest : public PhysicsTest {
public:
    void Steps(int count) { Step(count, kStep); }

protected:
    Car MakeCar(float sidewaysStiffness = 1.0f) {
        // Ground enough for a long slide, its top at y = 0.
        Box("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(400.0f, 1.0f, 400.0f));
        engine::GameObject& root = world().CreateObject("Car");
        root.transform().SetPosition(Vec3(0.0f, 0.45f, 0.0f));  // about where it settles
        auto& box = root.AddComponent<engine::BoxCollider>();
        box.size = Vec3(1.6f, 0.5f, 3.6f);
        box.center = Vec3(0.0f, 0.2f, 0.0f);
        Car car;
        car.body = &root.AddComponent<engine::Rigidbody>();
        car.body->mass = 1000.0f;
        const Vec3 corners[] = {
            {-0.75f, 0.0f, 1.3f}, {0.75f, 0.0f, 1.3f}, {-0.75f, 0.0f, -1.3f}, {0.75f, 0.0f, -1.3f}};
        for (const Vec3& corner : corners) {
            engine::GameObject& object = world().CreateObject("Wheel");
            object.transform().SetParent(&root.transform(), false);
            object.transform().SetLocalPosition(corner);
            auto& wheel = object.AddComponent<WheelCollider>();
            wheel.radius = 0.35f;
            wheel.sidewaysFriction.stiffness = sidewaysStiffness;
            car.wheels.push_back(&wheel);
        }
        return car;
    }
};

TEST_F(WheelColliderTest, ACarOnFlatGroundSettlesOnItsSuspensionAndStaysAtRest) {
    MakeWorld();
    const Car car = MakeCar();
    Steps(100);
    const Vec3 settled = car.position();
    Steps(250);
    EXPECT_LT(engine::Distance(car.position(), settled), 0.005f);
    EXPECT_LT(car.speed(), 0.01f);
    // The springs carry the weight: the body hangs on its wheels, not on its box.
    float load = 0.0f;
    for (const WheelCollider* wheel : car.wheels) {
        engine::WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        EXPECT_NEAR(wheel->rpm(), 0.0f, 0.1f);
        load += hit.force;
    }
    EXPECT_NEAR(load, 1000.0f * 9.81f, 100.0f);
    EXPECT_GT(car.position().y - 0.05f, 0.0f);  // the box's floor stays above the ground
    EXPECT_EQ(car.wheels[0]->attachedRigidbody(), car.body);
}

TEST_F(WheelColliderTest, TheGroundRayPassesThroughTriggersAndAWheelWithoutABodyDoesNothing) {
    MakeWorld();
    // A trigger zone the car stands in, its top above the wheels' contact points.
    Box("Zone", Vec3(0.0f, 0.25f, 0.0f), Vec3(6.0f, 0.5f, 6.0f))
        .GetComponent<engine::BoxCollider>()
        ->isTrigger = true;
    const Car car = MakeCar();
    engine::GameObject& loose = world().CreateObject("Loose wheel");
    loose.transform().SetPosition(Vec3(5.0f, 0.4f, 0.0f));
    auto& wheel = loose.AddComponent<WheelCollider>();
    wheel.motorTorque = 50.0f;
    Steps(100);
    engine::WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_EQ(wheel.attachedRigidbody(), nullptr);
    EXPECT_FALSE(wheel.isGrounded());
    EXPECT_EQ(loose.transform().position(), Vec3(5.0f, 0.4f, 0.0f));
}

TEST_F(WheelColliderTest, FullTorqueAcceleratesTheCarForwardAndSpinsItsWheels) {
    MakeWorld();
    const Car car = MakeCar();
    Steps(50);
    car.Drive(400.0f, 0.0f, 0.0f);
    Steps(150);  // 3 s
    const Vec3 velocity = car.body->velocity();
    // Two driven wheels: 2 x 400 N m / 0.35 m less the tyres' rolling resistance (1.5 % of
    // the weight) on the car's 1000 kg and the four wheels' spin (each 1/2 m r^2 / r^2 = 10 kg
    // more to speed up).
    const float drive = 2.0f * 400.0f / 0.35f - 0.015f * 1000.0f * 9.81f;
    const float expected = drive / (1000.0f + 4.0f * 10.0f) * 3.0f;
    EXPECT_NEAR(velocity.z, expected, expected * 0.05f);
    EXPECT_LT(std::abs(velocity.x), 0.03f * velocity.z);
    const float rolling = velocity.z / 0.35f * 60.0f / (2.0f * std::numbers::pi_v<float>);
    for (const WheelCollider* wheel : car.wheels) {
        EXPECT_NEAR(wheel->rpm(), rolling, rolling * 0.03f);
    }
}

// Runs the car up to `speed` with the rear wheels' motors, straight ahead.
void RunUpTo(WheelColliderTest& test, const Car& car, float speed, float steer = 0.0f) {
    car.Drive(800.0f, 0.0f, steer);
    for (int i = 0; i < 2000 && car.speed() < speed; ++i) {
        test.Steps(1);
    }
    car.Drive(0.0f, 0.0f, steer);
}

TEST_F(WheelColliderTest, BrakesStopTheCarInADistanceThatGrowsWithTheSquareOfTheSpeed) {
    // A locked tyre skids on half its load: 0.5 g of deceleration.
    std::vector<float> distances;
    for (const float speed : {5.0f, 10.0f}) {
        SCOPED_TRACE(speed);
        MakeWorld();
        const Car car = MakeCar();
        Steps(50);
        RunUpTo(*this, car, speed);
        const float start = car.speed();
        const Vec3 from = car.position();
        car.Drive(0.0f, 5000.0f, 0.0f);
        Steps(300);
        EXPECT_LT(car.speed(), 0.05f);
        const float distance = engine::Distance(car.position(), from);
        EXPECT_NEAR(distance, start * start / (2.0f * 0.5f * 9.81f), distance * 0.2f);
        distances.push_back(distance / (start * start));
    }
    EXPECT_NEAR(distances[1] / distances[0], 1.0f, 0.15f);
}

TEST_F(WheelColliderTest, SteeringTurnsTheCarOnACircleThatTightensWithTheSteerAngle) {
    float previous = 1e9f;
    for (const float steer : {10.0f, 20.0f, 30.0f}) {
        SCOPED_TRACE(steer);
        MakeWorld();
        const Car car = MakeCar();
        Steps(50);
        RunUpTo(*this, car, 3.0f, steer);
        Steps(100);  // into the circle
        // Radius = speed / turn rate; the car turns right (clockwise seen from above).
        const float turn = glm::radians(car.body->angularVelocity().y);
        const float radius = car.speed() / turn;
        const float ideal = 2.6f / std::tan(glm::radians(steer));
        EXPECT_GT(radius, 0.0f);
        EXPECT_NEAR(radius, ideal, ideal * 0.25f);  // the tyres' slip widens it a little
        EXPECT_LT(radius, previous);
        previous = radius;
    }
}

TEST_F(WheelColliderTest, LowSidewaysStiffnessLetsTheCarSlideSideways) {
    struct Case {
        float stiffness;
        float minimum, maximum;  // metres of the slide from 6 m/s across the wheels
    };
    // 6 m/s against 0.75 of the load: about 2.4 m; a tenth of the grip: ten times as far.
    const std::vector<Case> cases = {{1.0f, 1.5f, 3.5f}, {0.1f, 15.0f, 40.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stiffness);
        MakeWorld();
        const Car car = MakeCar(c.stiffness);
        Steps(50);
        const Vec3 from = car.position();
        car.body->SetVelocity(Vec3(6.0f, 0.0f, 0.0f));
        Steps(500);
        const float slide = car.position().x - from.x;
        EXPECT_GT(slide, c.minimum);
        EXPECT_LT(slide, c.maximum);
        EXPECT_LT(std::abs(car.position().z - from.z), 0.2f);
    }
}

TEST_F(WheelColliderTest, AWheelModelLaidOnItsPoseTouchesTheGroundAndTurnsWithTheWheel) {
    MakeWorld();
    const Car car = MakeCar();
    Steps(50);
    WheelCollider& front = *car.wheels[0];
    car.Drive(0.0f, 0.0f, 25.0f);
    Steps(1);
    Vec3 position;
    engine::Quat rotation;
    front.GetWorldPose(position, rotation);
    engine::WheelHit hit;
    ASSERT_TRUE(front.GetGroundHit(hit));
    // The model's lowest point is the contact point, straight below the wheel's mount.
    EXPECT_NEAR(position.y - front.radius, hit.point.y, 0.01f);
    EXPECT_NEAR(position.x, front.transform().position().x, 1e-3f);
    EXPECT_NEAR(position.z, front.transform().position().z, 1e-3f);
    const Vec3 heading = engine::AngleAxis(25.0f, engine::kUp) * engine::kForward;
    EXPECT_LT(engine::Angle(rotation * engine::kRight, Vec3(heading.z, 0.0f, -heading.x)), 0.5f);

    // Rolling 1 m turns the model by 1 / 0.35 radians about its axle.
    car.Drive(0.0f, 0.0f, 0.0f);
    car.body->SetVelocity(Vec3(0.0f, 0.0f, 1.0f));
    Steps(1);
    front.GetWorldPose(position, rotation);
    const engine::Quat before = rotation;
    const Vec3 from = car.position();
    Steps(25);
    front.GetWorldPose(position, rotation);
    const float rolled = engine::Distance(car.position(), from);
    const Vec3 spun = glm::inverse(before) * rotation * engine::kUp;
    EXPECT_NEAR(std::atan2(spun.z, spun.y), rolled / 0.35f, 0.02f);
}

TEST_F(WheelColliderTest, ASceneFilesWheelHoldsItsBodyWhereItsSpringBalancesTheWeight) {
    MakeWorld();
    const std::string text = R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Cart", "position": [0, 0.6, 0],
         "components": [{"type": "Rigidbody", "mass": 100, "constraints": 56},
                        {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [0.2, 0.2, 0.2]}],
         "children": [{"name": "Wheel", "components": [{"type": "WheelCollider", "radius": 0.3,
             "suspensionDistance": 0.2, "brakeTorque": 10,
             "suspensionSpring": {"spring": 20000, "damper": 3000, "targetPosition": 0.4},
             "sidewaysFriction": {"stiffness": 0.5}}]}]}
    ]})";
    auto parsed = engine::ParseScene(text, "cart.scene");
    ASSERT_TRUE(std::holds_alternative<engine::SceneData>(parsed)) << std::get<std::string>(parsed);
    world().Scenes().RegisterScene("Cart", [&](engine::Scene& scene) {
        engine::InstantiateScene(std::get<engine::SceneData>(parsed), scene);
    });
    world().Scenes().LoadScene("Cart");
    Steps(200);
    engine::GameObject& cart = *world().Scenes().ActiveScene()->FindRoot("Cart");
    const auto& wheel = *cart.transform().Find("Wheel")->gameObject().GetComponent<WheelCollider>();
    EXPECT_EQ(wheel.sidewaysFriction.stiffness, 0.5f);
    EXPECT_EQ(wheel.sidewaysFriction.extremumSlip, 0.2f) << "fields left out keep their values";
    EXPECT_EQ(wheel.brakeTorque, 10.0f);
    // Compressed 0.4 x 0.2 m to its rest point, then 100 kg x g / 20000 N/m further.
    const float compression = 0.08f + 100.0f * 9.81f / 20000.0f;
    EXPECT_NEAR(cart.transform().position().y, 0.3f + 0.2f - compression, 0.005f);
    engine::WheelHit hit;
    ASSERT_TRUE(wheel.GetGroundHit(hit));
    EXPECT_NEAR(hit.force, 100.0f * 9.81f, 5.0f);
    engine::GameObject& floor = *world().Scenes().ActiveScene()->FindRoot("Floor");
    EXPECT_EQ(hit.collider, floor.GetComponent<engine::BoxCollider>());
}

}  // namespace
