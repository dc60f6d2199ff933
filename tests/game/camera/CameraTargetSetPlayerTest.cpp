/*
 * Checks that the component gives its virtual camera the player's model as Follow and LookAt
 * target, as its two switches allow. It has to wait, since the camera may exist before any game
 * manager does: it keeps looking until one appears, sets the targets once, then stays idle until
 * it is enabled again. Each case walks through that whole sequence.
 */
#include "game/camera/CameraTargetSetPlayer.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/CharacterController.h"
#include "game/core/GameManager.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::WorldTest;

using CameraTargetSetPlayerTest = WorldTest;

TEST_F(CameraTargetSetPlayerTest, AimsAtThePlayersModelOnceAGameManagerExists) {
    struct Case {
        bool follow;
        bool lookAt;
    };
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        // A fresh world for each case, so that the game manager made in the last one isn't found
        // during the wait.
        MakeWorld();
        engine::GameObject& cameraObject = world().CreateObject("Camera");
        auto& camera = cameraObject.AddComponent<engine::VirtualCamera>();
        auto& setter = cameraObject.AddComponent<game::CameraTargetSetPlayer>();
        setter.SetFollow = c.follow;
        setter.SetLookAt = c.lookAt;
        Step(5);
        EXPECT_FALSE(camera.Follow || camera.LookAt) << "no game manager yet";

        engine::GameObject& player = world().CreateObject("Player");
        auto& animator = player.AddComponent<engine::Animator>();
        player.AddComponent<engine::Rigidbody>();
        auto& character = player.AddComponent<game::CharacterController>();
        engine::GameObject& model = world().CreateObject("Model");
        model.transform().SetParent(&player.transform(), false);
        // The expected target is this child model, reached through the character controller, and
        // not the player object that carries the game manager's animator.
        character.m_Character = &model.AddComponent<engine::Animator>();
        // Created last, when the player is complete, because its appearance is what the waiting
        // component reacts to.
        world().CreateObject("GameManager").AddComponent<game::GameManager>().Player = &animator;
        Step();
        EXPECT_EQ(camera.Follow.Get(), c.follow ? &model.transform() : nullptr);
        EXPECT_EQ(camera.LookAt.Get(), c.lookAt ? &model.transform() : nullptr);

        // Clearing the targets by hand makes a second assignment visible: they stay empty for
        // three frames and come back after the component is switched off and on.
        camera.Follow = nullptr;
        camera.LookAt = nullptr;
        Step(3);
        EXPECT_FALSE(camera.Follow || camera.LookAt) << "once per enabling";
        setter.SetEnabled(false);
        setter.SetEnabled(true);
        Step();
        EXPECT_EQ(camera.Follow.Get(), c.follow ? &model.transform() : nullptr) << "enabled again";
    }
}

}  // namespace
