/*
 * Calls CycleChecker's two mode switches one after another on a small scene built in code, and
 * checks what each call changes. The fixture's constructor registers and loads that scene, puts a
 * recorder on the objects that the modes switch on and off, and hands them to a GameManager. All
 * recorders append to one shared list, which the test empties before each call and then compares
 * with the expected order. After one world step the test also compares the objects left active,
 * the cycle camera's priority and the camera that the brain shows.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/FollowCamera.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/vehicles/CycleChecker.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::WorldTest;

// Lives outside the fixture because the recorders have no link to it. It outlasts a single test,
// so the constructor clears it first.
std::vector<std::string> switches;

// Records when its object goes active and inactive, so a test can check the order of the steps.
class ActivationRecorder final : public engine::Behaviour {
public:
    void OnEnable() override { switches.push_back("+" + gameObject().name()); }
    void OnDisable() override { switches.push_back("-" + gameObject().name()); }
};
const bool kRegistered =
    engine::RegisterType<ActivationRecorder, engine::Behaviour>("VehicleModesRecorder");

class VehicleModes : public WorldTest {
protected:
    VehicleModes() {
        switches.clear();
        world().Scenes().RegisterScene("Modes", [this](engine::Scene& scene) {
            engine::GameObject& main = scene.CreateObject("Main Camera");
            main.AddComponent<engine::Camera>();
            // With a cut the new camera is live at once, so a single step after a switch is enough
            // before asking which one is shown.
            main.AddComponent<engine::CameraBrain>().m_DefaultBlend.m_Style =
                engine::CameraBlendDefinition::Style::Cut;
            auto object = [&](const char* name, bool active) -> engine::GameObject& {
                engine::GameObject& o = scene.CreateObject(name);
                o.AddComponent<ActivationRecorder>();
                o.SetActive(active);
                objects[name] = &o;
                return o;
            };
            walkingCam = &object("PlayerCam", true).AddComponent<engine::VirtualCamera>();
            // The walking camera's 10 lies between the two values the cycle camera takes, 0 and
            // 11. Raising the cycle camera to 11 therefore makes it live while PlayerCam is still
            // active.
            walkingCam->Priority = 10;
            cycleCam = &object("Cycle Camera", true).AddComponent<engine::VirtualCamera>();
            cycleCam->Priority = 0;
            carCam = &object("CarCam", false).AddComponent<engine::FollowCamera>();
            object("player", true);
            object("PlayerControls", true);
            object("CycleControls", false);
            object("Cycle", false);
            object("CarControls", false);
            object("PlayerCar", false);
            engine::GameObject& managerObject = scene.CreateObject("GameManager");
            auto& manager = managerObject.AddComponent<game::GameManager>();
            manager.Camera = cycleCam;
            // These lookups rely on the object() calls above having filled the map. A misspelt
            // name would not fail here: operator[] would insert a null pointer under it.
            manager.player = objects["player"];
            manager.PlayerControls = objects["PlayerControls"];
            manager.CycleControls = objects["CycleControls"];
            manager.Cycle = objects["Cycle"];
            manager.CarControls = objects["CarControls"];
            manager.PlayerCar = objects["PlayerCar"];
            manager.PlayerCam = objects["PlayerCam"];
            manager.CarCam = objects["CarCam"];
            checker = &managerObject.AddComponent<game::CycleChecker>();
        });
        world().Scenes().LoadScene("Modes");
        Step();
        // Drops the entries that building the scene produced, so that a test sees just the
        // switches it causes itself.
        switches.clear();
    }

    /// The active objects among the vehicle modes' ones, in a fixed order.
    std::vector<std::string> Active() const {
        std::vector<std::string> active;
        // The map iterates in byte order of the names, capitals before small letters, which is why
        // "player" comes after "PlayerControls" in the expected lists.
        for (const auto& [name, o] : objects) {
            if (o->activeSelf()) {
                active.push_back(name);
            }
        }
        return active;
    }
    engine::VirtualCamera* Live() const {
        return engine::Camera::main()
            ->gameObject()
            .GetComponent<engine::CameraBrain>()
            ->ActiveVirtualCamera();
    }

    std::map<std::string, engine::GameObject*> objects;
    engine::VirtualCamera* walkingCam = nullptr;
    engine::VirtualCamera* cycleCam = nullptr;
    engine::VirtualCamera* carCam = nullptr;
    game::CycleChecker* checker = nullptr;
};

const std::vector<std::string> kWalking = {"Cycle Camera", "PlayerCam", "PlayerControls", "player"};

TEST_F(VehicleModes, EachSwitchTakesItsStepsInOrderAndTheBrainShowsTheModesCamera) {
    struct Case {
        const char* call;
        bool car;  // EnableCarPlayer, else EnablePlayer
        bool check;
        std::vector<std::string> steps;
        std::vector<std::string> active;
        int cyclePriority;
        const char* live;
    };
    // The cases share one scene and each starts from the state the one before it left, so their
    // order matters. The two with empty steps repeat the current mode and expect no object to be
    // switched again.
    const std::vector<Case> cases = {
        {"EnablePlayer(true)",
         false,
         true,
         {"-player", "-PlayerControls", "+CycleControls", "+Cycle"},
         {"Cycle", "Cycle Camera", "CycleControls", "PlayerCam"},
         11,
         "Cycle Camera"},
        {"EnablePlayer(false)",
         false,
         false,
         {"-CycleControls", "-Cycle", "+player", "+PlayerControls"},
         kWalking,
         0,
         "PlayerCam"},
        {"EnablePlayer(false) while walking", false, false, {}, kWalking, 0, "PlayerCam"},
        {"EnableCarPlayer(true)",
         true,
         true,
         {"-player", "-PlayerControls", "-PlayerCam", "+CarControls", "+CarCam", "+PlayerCar"},
         {"CarCam", "CarControls", "Cycle Camera", "PlayerCar"},
         0,
         "CarCam"},
        {"EnableCarPlayer(true) again",
         true,
         true,
         {},
         {"CarCam", "CarControls", "Cycle Camera", "PlayerCar"},
         0,
         "CarCam"},
        {"EnableCarPlayer(false)",
         true,
         false,
         {"-CarControls", "-PlayerCar", "-CarCam", "+PlayerCam", "+player", "+PlayerControls"},
         kWalking,
         0,
         "PlayerCam"},
    };
    ASSERT_EQ(Active(), kWalking);
    ASSERT_EQ(Live(), walkingCam);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        switches.clear();
        if (c.car) {
            checker->EnableCarPlayer(c.check);
        } else {
            checker->EnablePlayer(c.check);
        }
        Step();
        EXPECT_EQ(switches, c.steps);
        EXPECT_EQ(Active(), c.active);
        EXPECT_EQ(cycleCam->Priority, c.cyclePriority);
        // Stops the test before the next line would dereference a null camera.
        ASSERT_NE(Live(), nullptr);
        EXPECT_EQ(Live()->gameObject().name(), c.live);
    }
}

}  // namespace
