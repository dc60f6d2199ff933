/*
 * Checks that a scene file can set the public fields of cameras, rigs, the impulse source and the
 * touch controls by their names. The test writes one scene with different kinds of value in it
 * (numbers, flags, strings, arrays, nested objects and references by object name), loads it, steps
 * once and reads the components back. An empty error log is required first, because the later
 * lines follow pointers to objects and components without checking them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/FreeLookCamera.h"
#include "engine/cameras/ImpulseSource.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/TouchLookPad.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::WorldTest;

using CameraSceneFile = WorldTest;

TEST_F(CameraSceneFile, SetsRigAndTouchControlFieldsByName) {
    // Enum fields are written as numbers here: m_UpdateMethod 1 must come back as LateUpdate and
    // m_Style 4 as Linear. Renumbering either enum would change what existing scene files mean.
    data.Write("content/scenes/Rig.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.1, "farClipPlane": 300},
            {"type": "CameraBrain", "m_UpdateMethod": 1,
             "m_DefaultBlend": {"m_Style": 4, "m_Time": 0.5, "m_CustomCurve": [[0, 0], [1, 1]]}}]},
        {"name": "Player"},
        {"name": "Rig", "components": [
            {"type": "FreeLookCamera", "Priority": 5, "FieldOfView": 40, "Follow": "Player",
             "LookAt": "Player",
             "m_XAxis": {"Value": 30, "m_InputAxisName": "", "m_MaxSpeed": 200, "m_Wrap": true},
             "m_YAxis": {"m_InputAxisName": "Look Y", "m_InvertInput": false},
             "m_TopRig": {"m_Height": 6, "m_Radius": 2}}]},
        {"name": "Close-up", "components": [
            {"type": "VirtualCamera", "Priority": 20, "FollowOffset": [0, 1, -2]}]},
        {"name": "Shaker", "components": [
            {"type": "ImpulseSource", "m_Amplitude": 1, "m_Frequency": 5, "m_Duration": 2}]},
        {"name": "Controls", "components": [
            {"type": "TouchJoystick", "horizontalAxis": "Steer", "verticalAxis": "Throttle"},
            {"type": "TouchLookPad", "sensitivity": 0.5},
            {"type": "TouchButton", "buttonName": "Run"}]}
    ]})");
    MakeWorld(data.path() / "content");
    world().Scenes().LoadScene("Rig");
    Step();
    ASSERT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << log->Texts().front();
    engine::Scene& scene = *world().Scenes().ActiveScene();

    const engine::GameObject& main = *scene.FindPath("Main Camera");
    // The main camera is found through the object's MainCamera tag, not through its name.
    EXPECT_EQ(engine::Camera::main(), main.GetComponent<engine::Camera>());
    EXPECT_EQ(main.GetComponent<engine::Camera>()->farClipPlane, 300.0f);
    const auto& brain = *main.GetComponent<engine::CameraBrain>();
    EXPECT_EQ(brain.m_UpdateMethod, engine::CameraBrain::UpdateMethod::LateUpdate);
    EXPECT_EQ(brain.m_DefaultBlend.m_Style, engine::CameraBlendDefinition::Style::Linear);
    EXPECT_EQ(brain.m_DefaultBlend.m_Time, 0.5f);
    // A curve is a list of pairs, so [[0, 0], [1, 1]] becomes two Vec2 points.
    EXPECT_EQ(brain.m_DefaultBlend.m_CustomCurve, (std::vector<engine::Vec2>{{0, 0}, {1, 1}}));

    const auto& rig = *scene.FindPath("Rig")->GetComponent<engine::FreeLookCamera>();
    EXPECT_EQ(rig.Priority, 5);
    // The file gives only the object's name, yet the field refers to a transform: the loader has
    // to go from the object to the part that the field's type asks for.
    EXPECT_EQ(rig.Follow.Get(), &scene.FindPath("Player")->transform());
    EXPECT_EQ(rig.m_XAxis.m_MaxSpeed, 200.0f);
    EXPECT_EQ(rig.m_XAxis.m_InputAxisName, "");
    EXPECT_EQ(rig.m_YAxis.m_InputAxisName, "Look Y");
    EXPECT_FALSE(rig.m_YAxis.m_InvertInput);
    // m_YAxis appears in the file with two other fields, so reading a nested object must change
    // the fields it names and leave the rest of the struct alone.
    EXPECT_EQ(rig.m_YAxis.m_MaxValue, 1.0f) << "fields a file leaves out keep their defaults";
    EXPECT_EQ(rig.m_TopRig.m_Height, 6.0f);
    EXPECT_EQ(scene.FindPath("Close-up")->GetComponent<engine::VirtualCamera>()->FollowOffset,
              engine::Vec3(0, 1, -2));
    EXPECT_EQ(scene.FindPath("Shaker")->GetComponent<engine::ImpulseSource>()->m_Duration, 2.0f);

    const engine::GameObject& controls = *scene.FindPath("Controls");
    EXPECT_EQ(controls.GetComponent<engine::TouchJoystick>()->verticalAxis, "Throttle");
    // Exact comparison works because 0.5, like the other numbers compared here, has an exact float
    // value.
    EXPECT_EQ(controls.GetComponent<engine::TouchLookPad>()->sensitivity, 0.5f);
    EXPECT_EQ(controls.GetComponent<engine::TouchButton>()->buttonName, "Run");
}

}  // namespace
