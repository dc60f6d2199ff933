#include "engine/vehicles/CarController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "tests/engine/vehicles/CarFixture.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::CarController;
using engine::Vec3;
using vehicles_testing::CarTest;

constexpr float kStep = 0.02f;  // frames of one fixed step each

class CarControllerTest : public CarTest {
protected:
    // Rounds to the nearest number of steps, because 0.02 has no exact float value and cutting off
    // could lose a step. Three seconds make 150 steps.
    void Seconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kStep)), kStep); }
};

// Runs one drive twice, by axis and by on-screen pedals, each in a new world: speed up, brake to a
// stop, reverse on the held brake, roll out, park and drive off again. Every stage starts from the
// state the last one left, so their order matters.
TEST_F(CarControllerTest, ThrottleAndPedalsAccelerateTheBrakeStopsAndHoldingItReverses) {
    struct Case {
        const char* name;
        bool pedals;  // the on-screen buttons instead of the axis
    };
    for (const Case c : {Case{"keys", false}, Case{"pedals", true}}) {
        SCOPED_TRACE(c.name);
        MakeWorld();
        CarController& car = MakeCar();
        Seconds(1.0f);
        const engine::Input::SourceId pedals = input().NewSource();
        // Lets go of both pedals before pressing one, so that gas and brake are never held
        // together. With a null name it only releases, and for the keys it sets the axis instead.
        auto press = [&](const char* button, float axis) {
            if (c.pedals) {
                input().Release("Gas", pedals);
                input().Release("Brake", pedals);
                if (button != nullptr) {
                    input().Press(button, pedals);
                }
            } else {
                Drive(axis, 0.0f);
            }
        };

        press("Gas", 1.0f);
        Seconds(3.0f);
        const float driven = car.ForwardSpeed();
        EXPECT_GT(driven, 6.0f) << "three seconds of full throttle";
        EXPECT_LT(std::abs(car.transform().position().x), 0.2f) << "straight ahead";
        EXPECT_GE(car.Gear(), 2) << "the box has shifted up";

        press("Brake", -1.0f);
        float slowest = driven;
        int stepsToStop = 0;
        // Steps singly to find when the car stops and how far the speed drops. The limit of 500
        // steps, ten seconds, ends the loop if the brakes fail, and the check for 2.5 seconds then
        // reports it.
        while (car.ForwardSpeed() > 0.3f && stepsToStop < 500) {
            Step(1, kStep);
            ++stepsToStop;
            slowest = std::min(slowest, car.ForwardSpeed());
        }
        EXPECT_LT(stepsToStop * kStep, 2.5f) << "the brakes stop it";
        EXPECT_GT(slowest, -0.5f) << "braking does not throw it backwards";

        // The brake has not been let go since the stop. Held on at rest it means reverse, up to
        // maxReverseSpeed with a margin of 0.3 for overshoot.
        Seconds(3.0f);
        EXPECT_LT(car.ForwardSpeed(), -1.5f) << "brake held at rest reverses";
        EXPECT_GT(car.ForwardSpeed(), -car.maxReverseSpeed - 0.3f);
        EXPECT_EQ(car.Gear(), -1);

        press(nullptr, 0.0f);
        Seconds(5.0f);
        EXPECT_TRUE(car.IsParked()) << "let go, it comes to rest and is parked";
        // Being parked must also mean standing still, so the car may move less than 0.01 in two
        // more seconds.
        const Vec3 parked = car.transform().position();
        Seconds(2.0f);
        EXPECT_LT(engine::Distance(car.transform().position(), parked), 0.01f);
        press("Gas", 1.0f);
        Seconds(1.0f);
        EXPECT_FALSE(car.IsParked());
        EXPECT_GT(car.ForwardSpeed(), 1.0f) << "throttle drives a parked car off";
    }
}

// Multiplying by `steer` lets one check serve both directions: a heading of -40 with steer -1
// becomes 40 and passes the bound of 30 just as a right turn does.
TEST_F(CarControllerTest, SteeringTurnsTheWayItIsHeldAndNarrowsWithSpeed) {
    for (const float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        MakeWorld();
        CarController& car = MakeCar();
        Seconds(1.0f);
        Drive(0.0f, steer);
        Seconds(0.5f);
        EXPECT_NEAR(car.SteerAngle(), steer * car.maxSteerAngle, 0.01f) << "full lock at rest";
        EXPECT_NEAR(Heading(car), 0.0f, 0.5f) << "a car at rest does not turn on the spot";

        Drive(0.5f, steer);
        Seconds(3.0f);
        EXPECT_GT(steer * Heading(car), 30.0f) << "it drives round the turn";
        EXPECT_GT(steer * car.transform().position().x, 1.0f);

        // Raised so that the car can get past highSpeed, where the steering is narrowed to
        // highSpeedSteerAngle. The assertion then stops the test if it did not, as the angle would
        // prove nothing below that speed.
        car.maxSpeed = 40.0f;
        Drive(1.0f, 0.0f);
        Seconds(6.0f);
        ASSERT_GT(car.ForwardSpeed(), car.highSpeed);
        Drive(1.0f, steer);
        Seconds(0.5f);
        EXPECT_NEAR(car.SteerAngle(), steer * car.highSpeedSteerAngle, 0.5f)
            << "at speed the wheels turn less";
    }
}

TEST_F(CarControllerTest, AParkedCarStaysOnASlopeWhereFreeWheelsRollAway) {
    MakeWorld();
    CarController& car = MakeCar(8.0f);
    Seconds(1.0f);
    const Vec3 parked = car.transform().position();
    Seconds(5.0f);
    EXPECT_LT(engine::Distance(car.transform().position(), parked), 0.05f);
    EXPECT_TRUE(car.IsParked());

    // The same car on the same slope serves as its own counter-check: once the controller is off
    // it rolls, so it was the controller that held it and not friction or too gentle a slope.
    car.SetEnabled(false);
    Seconds(3.0f);
    EXPECT_GT(engine::Distance(car.transform().position(), parked), 1.0f)
        << "without the controller's hold the same car rolls down";
}

TEST_F(CarControllerTest, WheelModelsLieOnTheWheelsAndTheStandInTakesTheCarsPlaceWhenItIsOff) {
    MakeWorld();
    CarController& car = MakeCar();
    engine::GameObject& standIn = world().CreateObject("Parked");
    car.parkedStandIn = &standIn;
    // Throttle and full steering turn and roll the wheels, so the models have to follow a pose
    // that differs from the one they started in.
    Drive(1.0f, 1.0f);
    Seconds(1.0f);
    for (const engine::CarWheel& wheel : car.wheels) {
        Vec3 position;
        engine::Quat rotation;
        wheel.collider->GetWorldPose(position, rotation);
        EXPECT_TRUE(testing_support::Near(wheel.model->position(), position));
        EXPECT_LT(engine::Angle(wheel.model->rotation(), rotation), 0.1f);
    }

    car.gameObject().SetActive(false);
    EXPECT_TRUE(standIn.activeSelf());
    EXPECT_TRUE(testing_support::Near(standIn.transform().position(), car.transform().position()));
    EXPECT_LT(engine::Angle(standIn.transform().rotation(), car.transform().rotation()), 0.1f);
    car.gameObject().SetActive(true);
    EXPECT_FALSE(standIn.activeSelf());
}

TEST_F(CarControllerTest, IsMadeFromASceneFileWithItsWheels) {
    // The wheel names its collider and model by path from the scene's root, and both are children
    // of the car that holds the controller, so the references must be resolved after the children
    // exist. The file is written before the world that reads it is made.
    data.Write("content/scenes/Car.json", R"({"objects": [
        {"name": "Car", "components": [
            {"type": "Rigidbody", "mass": 1000},
            {"type": "CarController", "maxSpeed": 12, "gasButton": "Pedal",
             "wheels": [{"collider": "Car/Wheel", "model": "Car/Model", "steer": true}]}],
         "children": [{"name": "Wheel", "components": [{"type": "WheelCollider"}]},
                      {"name": "Model"}]}]})");
    MakeWorld(data.path() / "content");
    world().Scenes().LoadScene("Car");
    Step();
    // The first log text is fetched only if the assertion fails, when there is at least one entry
    // to show.
    ASSERT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << log->Texts().front();
    engine::Scene& scene = *world().Scenes().ActiveScene();
    const auto* car = scene.FindPath("Car")->GetComponent<CarController>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->maxSpeed, 12.0f);
    ASSERT_EQ(car->wheels.size(), 1u);
    EXPECT_TRUE(car->wheels[0].collider);
    EXPECT_TRUE(car->wheels[0].model);
    EXPECT_TRUE(car->wheels[0].steer);
    // The scene file gives no value for `motor`, so the wheel keeps the default and is not driven.
    EXPECT_FALSE(car->wheels[0].motor);
    EXPECT_TRUE(input().HasButton("Pedal")) << "the pedal's button is defined for the controls";
}

}  // namespace
