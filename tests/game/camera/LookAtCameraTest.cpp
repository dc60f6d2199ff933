/*
 * Checks that a billboard turns its forward axis towards the main camera, either on every frame or
 * just once at the start when lookOnlyOnAwake is set.
 */
#include "game/camera/LookAtCamera.h"

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::Vec3;
using testing_support::Near;
using testing_support::WorldTest;

using LookAtCameraTest = WorldTest;

TEST_F(LookAtCameraTest, FacesTheMainCameraEveryFrameOrOnlyAtStart) {
    struct Case {
        bool onlyOnAwake;
        Vec3 facingAfterTheCameraMoved;
    };
    // The camera first stands on +z and then moves to +x. A board that keeps tracking ends up
    // facing (1, 0, 0); one that looked once keeps (0, 0, 1).
    for (const Case& c : {Case{false, {1, 0, 0}}, Case{true, {0, 0, 1}}}) {
        MakeWorld();
        engine::GameObject& view = world().CreateObject("Main Camera");
        view.transform().SetPosition({0, 0, 10});
        view.AddComponent<engine::Camera>();
        engine::GameObject& board = world().CreateObject("Billboard");
        board.transform().SetPosition({0, 0, 0});
        board.AddComponent<game::LookAtCamera>().lookOnlyOnAwake = c.onlyOnAwake;
        Step();
        EXPECT_TRUE(Near(board.transform().forward(), {0, 0, 1}));
        view.transform().SetPosition({10, 0, 0});
        // Two frames, so the result doesn't depend on whether the board updates before or after
        // the camera's move is seen.
        Step(2);
        EXPECT_TRUE(Near(board.transform().forward(), c.facingAfterTheCameraMoved))
            << "only on awake: " << c.onlyOnAwake;
    }
}

}  // namespace
