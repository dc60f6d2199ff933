/*
 * Rides a bicycle, assembled in code, through the physics simulation and checks what its
 * controller does with the raw input axes. The fixture wires the controller's references while the
 * bicycle is inactive, and Ride wakes it, sets the axes and steps time. The tests then compare
 * wheel torque and steering, lean, crank and pedal rotation, foot weights and dust with the values
 * that input should give. The axes keep their values after Ride returns, so further steps go on
 * with the same input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/HumanoidRig.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/vehicles/CycleController.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::Vec3;
using game::CycleController;

constexpr float kStep = 0.02f;  // one fixed step per frame

// Lean of the bicycle's up axis from the vertical, degrees.
float Lean(const engine::Transform& t) {
    // Turning about the vertical leaves the up axis where it is, so heading doesn't count as lean.
    return engine::Angle(t.up(), engine::kUp);
}

// An 80 kg bicycle with its rider on flat ground, facing +Z: the frame's box, a front wheel
// (collider 0) and a rear wheel (collider 1) with their models, the crank and two pedals, the
// handlebar, the rider (a humanoid with full-body IK whose feet aim at the pedals) and the dust.
class CycleControllerTest : public physics_testing::PhysicsTest {
protected:
    CycleControllerTest() {
        Floor();
        root = &world().CreateObject("Bicycle");
        // Kept inactive until the references below are set, so the controller doesn't start with
        // half of them empty. The first Ride switches it on.
        root->SetActive(false);
        root->transform().SetPosition(Vec3(0.0f, 0.45f, 0.0f));
        auto& box = root->AddComponent<engine::BoxCollider>();
        box.size = Vec3(0.1f, 0.6f, 1.6f);
        box.center = Vec3(0.0f, 0.3f, 0.0f);
        body = &root->AddComponent<engine::Rigidbody>();
        body->mass = 80.0f;
        // Physics may turn the body about y alone, so contacts can't tip it over. A test that
        // wants a lean has to write the rotation into the transform.
        body->constraints = engine::RigidbodyConstraints::FreezeRotationX |
                            engine::RigidbodyConstraints::FreezeRotationZ;
        hub = &root->AddComponent<engine::BicycleInputHub>();
        // No ramp, because the tests expect the full effect of an input within a few steps, such
        // as a torque of 100 after 0.1 s.
        hub->ramp = 0.0f;
        cycle = &root->AddComponent<CycleController>();
        cycle->controlHub = hub;
        cycle->centerOfMass = &Child("Centre Of Mass", Vec3(0.0f, 0.1f, 0.0f)).transform();
        // Emptied first so that the entries added below get index 0 for the front and 1 for the
        // rear, whatever the lists held before.
        cycle->wheelColliders.clear();
        cycle->wheelMeshes.clear();
        for (float z : {0.55f, -0.55f}) {
            auto& wheel = Child("Wheel", Vec3(0.0f, 0.0f, z)).AddComponent<engine::WheelCollider>();
            wheel.radius = 0.33f;
            wheel.suspensionSpring.spring = 8000.0f;
            wheel.suspensionSpring.damper = 900.0f;
            cycle->wheelColliders.emplace_back(&wheel);
            cycle->wheelMeshes.emplace_back(&Child("Wheel Model", Vec3(0.0f, -0.2f, z)));
        }
        engine::GameObject& crank = Child("Crank", Vec3(0.0f, 0.0f, 0.0f));
        cycle->paddleMesh = crank;
        cycle->paddleReferenceRotation = &Child("Level", Vec3(0.0f)).transform();
        // The pedals hang on the crank, as on the real bicycle.
        cycle->paddleMeshes = {&Child("Right Pedal", Vec3(0.12f, 0.0f, 0.1f), &crank),
                               &Child("Left Pedal", Vec3(-0.12f, 0.0f, -0.1f), &crank)};
        cycle->steeringWheelMesh = Child("Handlebar", Vec3(0.0f, 0.7f, 0.5f));
        // A tilt other than zero, so the steering test can tell turning the bar about y from
        // overwriting its whole rotation.
        cycle->steeringWheelMesh->transform().SetLocalEulerAngles(Vec3(10.0f, 0.0f, 0.0f));

        engine::GameObject& rider = Child("Rider", Vec3(0.0f, -0.2f, -0.25f));
        engine::BuildHumanoidRig(rider);
        cycle->Character = rider.AddComponent<engine::Animator>();
        auto& ik = rider.AddComponent<engine::FullBodyBipedIK>();
        // Index 0 is the right pedal and 1 the left. The foot checks rely on the same pairing.
        ik.rightFootEffector.target = cycle->paddleMeshes[0]->transform();
        ik.leftFootEffector.target = cycle->paddleMeshes[1]->transform();
        cycle->IK = ik;

        engine::GameObject& dust = Child("Dust", Vec3(0.0f, -0.4f, -0.7f));
        cycle->dustParticles = dust.AddComponent<engine::ParticleSystem>();
        // Switched off and in the other mode, so the dust test can see that the controller changes
        // both settings.
        cycle->dustParticles->emissionEnabled = false;
        cycle->dustParticles->emissionMode = engine::ParticleSystem::EmissionMode::OverDistance;
    }

    engine::GameObject& Child(const char* name, Vec3 local, engine::GameObject* parent = nullptr) {
        engine::GameObject& object = world().CreateObject(name);
        // The false drops the world pose, so the child sits at the given local offset wherever the
        // root or crank stands.
        object.transform().SetParent(&(parent != nullptr ? *parent : *root).transform(), false);
        object.transform().SetLocalPosition(local);
        return object;
    }

    // Gets on, lets it settle on its wheels and then rides with these inputs.
    void Ride(float forward, float steering, float seconds) {
        root->SetActive(true);
        engine::Input::SetAxisRaw("Vertical", forward);
        engine::Input::SetAxisRaw("Horizontal", steering);
        StepSeconds(seconds, kStep);
    }

    // How far pedal i is from level with the reference frame, degrees.
    float PedalTilt(int i) const {
        // Level means the reference frame's world angles with 80 degrees added to y. With the
        // reference turned by 10 degrees and the bicycle facing +Z, a level pedal has a yaw of 90.
        // The reference hangs on the bicycle, so its heading is already included.
        const Vec3 level = cycle->paddleReferenceRotation->eulerAngles();
        return engine::Angle(cycle->paddleMeshes[i]->transform().rotation(),
                             engine::Euler({level.x, level.y + 80.0f, level.z}));
    }

    // A magnitude without sign: it is positive when backing too, so the reversing check reads
    // velocity().z instead.
    float Speed() const { return engine::Length(body->velocity()); }
    engine::WheelCollider& Wheel(int i) const { return *cycle->wheelColliders[i]; }

    engine::GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::BicycleInputHub* hub = nullptr;
    CycleController* cycle = nullptr;
};

TEST_F(CycleControllerTest, RidesForwardUprightAndSteeringTurnsItRight) {
    // A second without input lets the suspension settle, so the drop onto the wheels doesn't count
    // as riding speed.
    Ride(0.0f, 0.0f, 1.0f);
    EXPECT_LT(Speed(), 0.05f) << "at rest it stands on its wheels";
    EXPECT_LT(Lean(root->transform()), 1.0f);
    EXPECT_NEAR(body->centerOfMass().y, 0.1f, 1e-5f) << "from centerOfMass at start";

    Ride(1.0f, 0.0f, 1.0f);
    EXPECT_GT(Speed(), 2.0f);
    EXPECT_GT(root->transform().position().z, 1.0f) << "forward is +Z";
    EXPECT_LT(Lean(root->transform()), 1.0f);

    // At full lock it turns on a tight circle: a quarter of a second turns it well round.
    const Vec3 heading = root->transform().forward();
    Ride(1.0f, 1.0f, 0.25f);
    // The steering angle is 40 degrees times the input: 1 gives 40 here, and -0.5 gives -20 in the
    // drive flag test. The rear wheel isn't steered.
    EXPECT_FLOAT_EQ(Wheel(0).steerAngle, 40.0f);
    EXPECT_EQ(Wheel(1).steerAngle, 0.0f);
    EXPECT_GT(engine::SignedAngle(heading, root->transform().forward(), engine::kUp), 10.0f)
        << "steering right turns it clockwise seen from above";
    const Vec3 bar = cycle->steeringWheelMesh->transform().localEulerAngles();
    EXPECT_NEAR(bar.x, 10.0f, 1e-3f) << "the handlebar keeps its tilt";
    EXPECT_NEAR(bar.y, 40.0f, 1e-3f);
    EXPECT_LT(Lean(root->transform()), 1.0f);
}

TEST_F(CycleControllerTest, ATippedBicycleIsBroughtBackUprightGradually) {
    Ride(0.0f, 0.0f, 0.5f);
    // Written straight into the transform, which the frozen axes don't prevent. One step takes a
    // fifth of the 50 degrees away and leaves 40. At that pace the 25 steps that follow leave 40 *
    // 0.8^25, about 0.15 degrees, which is under the limit of 0.5.
    root->transform().SetEulerAngles(Vec3(0.0f, 30.0f, 50.0f));
    Step(1, kStep);
    EXPECT_NEAR(Lean(root->transform()), 40.0f, 1.0f) << "a fifth of the way back per step";
    StepSeconds(0.5f, kStep);
    EXPECT_LT(Lean(root->transform()), 0.5f);
    EXPECT_NEAR(root->transform().eulerAngles().y, 30.0f, 1.0f) << "the heading is kept";
}

TEST_F(CycleControllerTest, PedalsStayLevelAndTheRidersFeetStayOnThem) {
    // Turned away from zero so that pedals levelled against the bicycle and not against this
    // reference would be 10 degrees out.
    cycle->paddleReferenceRotation->SetLocalEulerAngles(Vec3(0.0f, 10.0f, 0.0f));
    Ride(1.0f, 0.3f, 2.0f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_LT(PedalTilt(i), 0.1f) << "pedal " << i;
    }
    const engine::FullBodyBipedIK& ik = *cycle->IK;
    EXPECT_FLOAT_EQ(ik.rightFootEffector.positionWeight, 1.0f);
    EXPECT_FLOAT_EQ(ik.leftFootEffector.positionWeight, 1.0f);
    // The IK runs after the frame's animation; the feet are where the pedals are.
    for (auto [bone, pedal] :
         {std::pair{engine::HumanBodyBones::RightFoot, 0}, {engine::HumanBodyBones::LeftFoot, 1}}) {
        EXPECT_LT(engine::Distance(ik.Bone(bone)->position(),
                                   cycle->paddleMeshes[pedal]->transform().position()),
                  0.02f)
            << "foot " << pedal;
    }
    // The wheel models lie on the simulated wheels.
    for (int i = 0; i < 2; ++i) {
        Vec3 position;
        engine::Quat rotation;
        Wheel(i).GetWorldPose(position, rotation);
        // Only the position is compared; the rotation is fetched because GetWorldPose fills both.
        EXPECT_LT(engine::Distance(cycle->wheelMeshes[i]->transform().position(), position), 0.05f);
    }
}

TEST_F(CycleControllerTest, PedalsOnTheTurningCrankAreLevelInEveryFrame) {
    cycle->paddleReferenceRotation->SetLocalEulerAngles(Vec3(0.0f, 10.0f, 0.0f));
    root->SetActive(true);
    engine::Input::SetAxisRaw("Vertical", 0.0f);
    // One step without pedalling lets the controller start before the crank is set by hand.
    Step(1, kStep);
    // From each start angle the crank turns 10 frames at 5 degrees and 10 at 2, 70 degrees in all,
    // so the pedals are checked over many crank positions.
    for (float crankAngle : {0.0f, 37.0f, 90.0f, 180.0f, 275.0f}) {
        SCOPED_TRACE(crankAngle);
        engine::Transform& crank = cycle->paddleMesh->transform();
        crank.SetLocalEulerAngles(Vec3(crankAngle, 0.0f, 0.0f));
        for (float forward : {1.0f, 0.4f}) {
            engine::Input::SetAxisRaw("Vertical", forward);
            for (int frame = 0; frame < 10; ++frame) {
                // Taken anew in each frame, so the check below measures this step's turn alone: 5
                // degrees at full input, 2 degrees at 0.4.
                const engine::Quat before = crank.localRotation();
                Step(1, kStep);
                ASSERT_NEAR(engine::Angle(before, crank.localRotation()), forward * 5.0f, 1e-2f)
                    << "the crank turns in this frame";
                for (int i = 0; i < 2; ++i) {
                    // The pedals are children of the crank and turn with it. If they were levelled
                    // before the crank moved, they would end the frame 5 or 2 degrees off, far
                    // over the 0.1 allowed, so levelling has to come after the turn.
                    ASSERT_LT(PedalTilt(i), 0.1f)
                        << "pedal " << i << ", forward " << forward << ", frame " << frame;
                }
            }
        }
    }
}

TEST_F(CycleControllerTest, PedallingInputsSetFootWeightsReverseSpeedTorqueAndTheCrank) {
    struct Case {
        float forward;
        // 0.1 s is five steps, in which a falling weight drops from 1 to 0.5, or 0.1 a step.
        // Without input the right foot alone lets go; when backing, both do.
        float rightWeight;  // after 0.1 s from weights of 1
        float leftWeight;
        bool reverseAboveHalf;  // "reverseSpeed" after 0.1 s
        bool crankTurns;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, false, true},
        {0.0f, 0.5f, 1.0f, false, false},
        {-1.0f, 0.5f, 0.5f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forward);
        // One bicycle serves all three cases, so the weights and the parameter are put back to the
        // same start each time.
        cycle->IK->rightFootEffector.positionWeight = 1.0f;
        cycle->IK->leftFootEffector.positionWeight = 1.0f;
        cycle->Character->SetFloat("reverseSpeed", 0.0f);
        const engine::Quat crank = cycle->paddleMesh->transform().localRotation();
        Ride(c.forward, 0.0f, 0.1f);
        EXPECT_NEAR(cycle->IK->rightFootEffector.positionWeight, c.rightWeight, 1e-4f);
        EXPECT_NEAR(cycle->IK->leftFootEffector.positionWeight, c.leftWeight, 1e-4f);
        EXPECT_EQ(cycle->Character->GetFloat("reverseSpeed") > 0.5f, c.reverseAboveHalf);
        EXPECT_FLOAT_EQ(Wheel(0).motorTorque, 100.0f * c.forward);
        EXPECT_FLOAT_EQ(Wheel(1).motorTorque, 100.0f * c.forward);
        // Five steps at 5 degrees make 25. With zero or negative input the crank stands still.
        EXPECT_NEAR(engine::Angle(crank, cycle->paddleMesh->transform().localRotation()),
                    c.crankTurns ? 25.0f : 0.0f, 1e-2f)
            << "5 degrees a step while pedalling forward";
    }
    // Backing all the way: the right foot's weight goes on below 0, towards the raw input.
    StepSeconds(0.5f, kStep);
    // At 0.1 a step the way from 0.5 to -1 takes 15 steps. The 25 taken here leave time to spare,
    // so this also shows that the weight stops at the input.
    EXPECT_NEAR(cycle->IK->rightFootEffector.positionWeight, -1.0f, 1e-4f);
    EXPECT_LT(body->velocity().z, -0.1f) << "negative torque backs it";
}

TEST_F(CycleControllerTest, WithoutFrontWheelDriveOnlyTheRearWheelIsDrivenButTheFrontSteers) {
    cycle->frontWheelDrive = false;
    Ride(0.5f, -0.5f, 0.5f);
    EXPECT_EQ(Wheel(0).motorTorque, 0.0f);
    EXPECT_FLOAT_EQ(Wheel(1).motorTorque, 50.0f);
    EXPECT_FLOAT_EQ(Wheel(0).steerAngle, -20.0f);
    cycle->rearWheelDrive = false;
    // Cleared by hand because the ride before left 50 here. If the controller still drove this
    // wheel, full input would set it to 100.
    Wheel(1).motorTorque = 0.0f;
    Ride(1.0f, 0.0f, 0.2f);
    EXPECT_EQ(Wheel(1).motorTorque, 0.0f) << "neither flag: no torque at all";
}

TEST_F(CycleControllerTest, DustEmitsOverTimeAtARateThatFollowsTheSpeed) {
    Ride(0.0f, 0.0f, 1.0f);
    const engine::ParticleSystem& dust = *cycle->dustParticles;
    EXPECT_TRUE(dust.emissionEnabled);
    EXPECT_EQ(dust.emissionMode, engine::ParticleSystem::EmissionMode::OverTime);
    EXPECT_LT(dust.rateOverTime.max, 0.5f) << "at rest the rate is (nearly) 0";
    Ride(1.0f, 0.0f, 2.0f);
    // Set in the step before the last physics step moved the body: within a step's change.
    EXPECT_NEAR(dust.rateOverTime.min, Speed() * 8.0f, 2.0f);
    EXPECT_NEAR(dust.rateOverTime.max, Speed() * 20.0f, 4.0f);
    EXPECT_GT(dust.particleCount(), 0);
}

}  // namespace
