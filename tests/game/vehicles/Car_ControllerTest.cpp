/*
 * Checks the zone controller that gets a player into and out of a car, on a small scene built for
 * each test. The scene callback fills the fixture's pointers, then a test moves a walker into the
 * trigger or calls OnEnter and OnExit directly. It advances the world in fixed frames and reads
 * which objects are active and what the rider's Animator holds.
 */
#include "game/vehicles/Car_Controller.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestWorld.h"

namespace {

using game::Car_Controller;
using testing_support::WorldTest;

// At 0.1 s a frame, 49 steps make 4.9 s and 51 make 5.1 s, so the checks fall one frame either
// side of a 5 s wait and don't hang on rounding in the summed time.
constexpr float kFrame = 0.1f;

class Car_ControllerTest : public WorldTest {
protected:
    Car_ControllerTest() {
        world().Scenes().RegisterScene("Car", [this](engine::Scene& scene) {
            engine::GameObject& zone = scene.CreateObject("Car Zone");
            auto& box = zone.AddComponent<engine::BoxCollider>();
            box.isTrigger = true;
            box.size = engine::Vec3(3.0f, 2.0f, 3.0f);
            car = &zone.AddComponent<Car_Controller>();
            enter = &scene.CreateObject("Enter");
            exit = &scene.CreateObject("Exit");
            marker = &scene.CreateObject("Marker");
            dummy = &scene.CreateObject("Driver");
            dummy->AddComponent<engine::Animator>().controller = "Car Driver";
            // These start hidden and the marker stays visible, so a later change either way comes
            // from the controller or from the test itself.
            for (engine::GameObject* o : {enter, exit, dummy}) {
                o->SetActive(false);
            }
            car->Enter = enter;
            car->Exit = exit;
            car->partical = marker;
            car->DummyPlayer = dummy;
        });
        world().Scenes().LoadScene("Car");
        Step(1, kFrame);
    }

    /// A standing body with a capsule at `x` (inside the zone at 0), tagged as given.
    engine::GameObject& Walker(const char* name, const char* tag, float x) {
        engine::GameObject& o = world().Scenes().ActiveScene()->CreateObject(name);
        o.SetTag(tag);
        o.transform().SetPosition(engine::Vec3(x, 0.0f, 0.0f));
        o.AddComponent<engine::CapsuleCollider>();
        // Kinematic, so gravity doesn't pull the walker down and it stays where a test puts it.
        o.AddComponent<engine::Rigidbody>().isKinematic = true;
        return o;
    }
    engine::Animator& Rider() const { return *dummy->GetComponent<engine::Animator>(); }

    Car_Controller* car = nullptr;
    engine::GameObject* enter = nullptr;
    engine::GameObject* exit = nullptr;
    engine::GameObject* marker = nullptr;
    engine::GameObject* dummy = nullptr;
};

TEST_F(Car_ControllerTest, ThePlayerReachingTheCarShowsEnterAndAFollowerDoesNot) {
    EXPECT_EQ(Car_Controller::instance.Get(), car) << "stored when it starts";
    // The zone's box is 3 m wide and reaches 1.5 m from its centre, so x = 10 is well outside.
    // Stepping there first makes the later move a real entry into the trigger.
    engine::GameObject& follower = Walker("Companion", "Untagged", 10.0f);
    Step(2, kFrame);
    follower.transform().SetPosition(engine::Vec3(0.0f));
    Step(3, kFrame);
    EXPECT_FALSE(enter->activeSelf()) << "a follower is not the player";

    engine::GameObject& player = Walker("Player", "Player", 10.0f);
    Step(2, kFrame);
    player.transform().SetPosition(engine::Vec3(0.0f));
    Step(3, kFrame);
    EXPECT_TRUE(enter->activeSelf());
    // Hidden by hand while the player is still inside, so that Enter showing again on the way out
    // would be noticed.
    enter->SetActive(false);
    player.transform().SetPosition(engine::Vec3(10.0f, 0.0f, 0.0f));
    Step(3, kFrame);
    EXPECT_FALSE(enter->activeSelf()) << "leaving does nothing";
    EXPECT_FALSE(exit->activeSelf()) << "Exit is the designers' own";
}

TEST_F(Car_ControllerTest, TheRiderGetsInAndOutFiveSecondsAfterEachCall) {
    car->OnEnter();
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_TRUE(enter->activeSelf());
    Step(49, kFrame);
    EXPECT_FALSE(dummy->activeSelf()) << "4.9 s after the call";
    Step(2, kFrame);
    ASSERT_TRUE(dummy->activeSelf());
    EXPECT_TRUE(Rider().GetBool("Enter"));
    Step(5, kFrame);
    EXPECT_TRUE(Rider().GetCurrentAnimatorStateInfo(0).IsName("Getting In"));

    car->OnExit();
    EXPECT_FALSE(dummy->activeSelf()) << "hidden at once";
    Step(49, kFrame);
    EXPECT_FALSE(Rider().GetBool("Exit"));
    Step(2, kFrame);
    EXPECT_TRUE(Rider().GetBool("Exit")) << "set on the hidden model";
    EXPECT_FALSE(dummy->activeSelf());
}

// Counted from OnEnter, OnExit comes at 2.0 s, the get-in wait ends at 5.0 s and the get-out wait
// at 7.0 s. The checks at 5.1 s and 7.1 s show that OnExit doesn't cancel the earlier wait.
TEST_F(Car_ControllerTest, AnExitWithinTheGetInWaitIsUndoneWhenThatWaitEnds) {
    car->OnEnter();
    Step(20, kFrame);
    car->OnExit();
    EXPECT_FALSE(dummy->activeSelf());
    Step(31, kFrame);
    EXPECT_TRUE(dummy->activeSelf()) << "the get-in wait ends 5 s after OnEnter";
    EXPECT_TRUE(Rider().GetBool("Enter"));
    Step(20, kFrame);
    EXPECT_TRUE(Rider().GetBool("Exit")) << "and the get-out wait 5 s after OnExit";
}

TEST_F(Car_ControllerTest, WaitsStandStillWhileTheGameIsPausedAndEndWithTheZone) {
    car->OnEnter();
    engine::Time::SetTimeScale(0.0f);
    // 100 frames are 10 s unscaled, twice the wait, so a timer that ignored the time scale would
    // have ended by now.
    Step(100, kFrame);
    EXPECT_FALSE(dummy->activeSelf()) << "time scale 0";
    engine::Time::SetTimeScale(1.0f);
    Step(51, kFrame);
    EXPECT_TRUE(dummy->activeSelf());

    // Hidden again so that the rider can show up only through the second wait; the 6.0 s stepped
    // below are longer than that wait.
    dummy->SetActive(false);
    car->OnEnter();
    car->gameObject().SetActive(false);
    car->gameObject().SetActive(true);
    Step(60, kFrame);
    EXPECT_FALSE(dummy->activeSelf()) << "deactivating the zone cancelled the wait";
}

TEST_F(Car_ControllerTest, ARiderWithoutAnAnimatorIsReportedAndTheGameGoesOn) {
    // Removed before OnEnter, so the wait ends with no Animator to set the bool on. Rider()
    // dereferences that component and can't be used from here on.
    world().Destroy(*dummy->GetComponent<engine::Animator>());
    car->OnEnter();
    Step(51, kFrame);
    EXPECT_TRUE(dummy->activeSelf());
    ASSERT_FALSE(log->Texts(engine::LogLevel::Error).empty());
    EXPECT_NE(log->Texts(engine::LogLevel::Error).front().find("Animator"), std::string::npos)
        << log->Texts(engine::LogLevel::Error).front();
}

TEST_F(Car_ControllerTest, AZoneWithACarKeepsItsPlaceBesideItWhereverTheCarGoes) {
    engine::Scene& scene = *world().Scenes().ActiveScene();
    engine::GameObject& carBody = scene.CreateObject("Car Body");
    carBody.transform().SetPosition(engine::Vec3(0.0f, 0.5f, 0.0f));
    engine::GameObject& zone = scene.CreateObject("Door Zone");
    zone.transform().SetPosition(engine::Vec3(-1.6f, 0.0f, 0.0f));
    zone.SetActive(false);  // filled in before it wakes, as a scene file's zone is
    zone.AddComponent<engine::BoxCollider>().isTrigger = true;
    auto& door = zone.AddComponent<Car_Controller>();
    door.Car = &carBody.transform();
    door.Enter = enter;
    door.Exit = exit;
    door.partical = marker;
    door.DummyPlayer = dummy;
    zone.SetActive(true);
    Step(1, kFrame);

    // Driven 10 m along z and turned to face +x: the door side (the car's left) is now +z.
    carBody.transform().SetPositionAndRotation(engine::Vec3(3.0f, 0.5f, 10.0f),
                                               engine::Euler({0.0f, 90.0f, 0.0f}));
    carBody.SetActive(false);  // parked, the player on foot
    Step(1, kFrame);
    // The zone began at (-1.6, -0.5, 0) from the car. Turned by 90 degrees that offset becomes (0,
    // -0.5, 1.6), and added to (3, 0.5, 10) it gives (3, 0, 11.6).
    EXPECT_LT(engine::Distance(zone.transform().position(), engine::Vec3(3.0f, 0.0f, 11.6f)), 1e-4f)
        << "by the door of the car where it was left";
    EXPECT_LT(engine::Angle(zone.transform().rotation(), carBody.transform().rotation()), 0.01f);

    // Both zones share the Enter object, but this walk stays clear of the one at the origin, so
    // Enter showing is the door zone's doing.
    engine::GameObject& player = Walker("Player", "Player", 30.0f);
    Step(2, kFrame);
    player.transform().SetPosition(engine::Vec3(3.0f, 0.0f, 11.6f));
    Step(3, kFrame);
    EXPECT_TRUE(enter->activeSelf()) << "the zone there answers to the player";
    EXPECT_EQ(car->transform().position(), engine::Vec3(0.0f)) << "a zone without a car stays";
}

}  // namespace
