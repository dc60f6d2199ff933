/*
 * Checks that WorldToScreenPoint, ScreenPointToRay and the product of the projection and view
 * matrices agree with each other, and which camera Camera::main() picks. The fixture sets an 800
 * by 600 screen and a vertical field of view of 60 degrees, from which the expected pixels follow.
 * Screen y grows upwards from the bottom edge, and z carries the depth.
 */
#include "engine/cameras/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/Screen.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::Vec3;
using testing_support::Near;
using testing_support::WorldTest;

class CameraProjection : public WorldTest {
protected:
    CameraProjection() {
        world().System<engine::Screen>().SetSize({800.0f, 600.0f});
        camera = &world().CreateObject("Camera").AddComponent<engine::Camera>();
        camera->fieldOfView = 60.0f;
    }
    engine::Camera* camera = nullptr;
};

TEST_F(CameraProjection, WorldPointsLandOnTheScreenWithTheirDepth) {
    // About 5.77, and 7.70 for right, so at depth 10 these offsets touch the top and right edges.
    const float up = 10.0f * std::tan(glm::radians(30.0f));  // half the view's height at depth 10
    const float right = up * 800.0f / 600.0f;
    struct Case {
        Vec3 cameraAt;
        Vec3 cameraAngles;
        Vec3 local;  // the point in the camera's frame: x right, y up, z forward
        Vec3 screen;
    };
    // Depth is measured along the view direction: (0, up, 10) is about 11.5 away and still has z =
    // 10. The last point lies behind the camera, and only its negative depth tells it from one in
    // front.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {400, 300, 10}},
        {{1, 2, 3}, {0, 90, 0}, {0, 0, 10}, {400, 300, 10}},
        {{1, 2, 3}, {0, 90, 0}, {0, up, 10}, {400, 600, 10}},
        {{1, 2, 3}, {30, -45, 0}, {right, 0, 10}, {800, 300, 10}},
        {{1, 2, 3}, {30, -45, 0}, {-right / 2, -up / 2, 10}, {200, 150, 10}},
        {{0, 0, 0}, {0, 180, 0}, {0, 0, -5}, {400, 300, -5}},
    };
    for (const Case& c : cases) {
        camera->transform().SetPosition(c.cameraAt);
        camera->transform().SetEulerAngles(c.cameraAngles);
        const Vec3 world = camera->transform().TransformPoint(c.local);
        EXPECT_TRUE(Near(camera->WorldToScreenPoint(world), c.screen, 1e-3f))
            << "local point " << c.local.x << ", " << c.local.y << ", " << c.local.z;
    }
}

TEST_F(CameraProjection, ScreenRaysAndMatricesAgreeWithScreenPoints) {
    camera->transform().SetPosition({4, 1, -2});
    camera->transform().SetEulerAngles({10, 120, 0});
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 200.0f;

    // Rays start on the near plane, half a unit ahead of the camera, not at the camera itself.
    const engine::Ray centre = camera->ScreenPointToRay({400, 300, 0});
    EXPECT_TRUE(Near(centre.direction, camera->transform().forward()));
    EXPECT_TRUE(
        Near(centre.origin, camera->transform().position() + camera->transform().forward() * 0.5f));

    const engine::Mat4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    for (const Vec3 pixel : {Vec3(0, 0, 0), Vec3(800, 600, 0), Vec3(123, 456, 0)}) {
        const engine::Ray ray = camera->ScreenPointToRay(pixel);
        const Vec3 point = ray.GetPoint(7.0f);
        const Vec3 screen = camera->WorldToScreenPoint(point);
        EXPECT_NEAR(screen.x, pixel.x, 1e-2f);
        EXPECT_NEAR(screen.y, pixel.y, 1e-2f);

        // Dividing by w gives -1 to 1 across the screen; adding 1 and multiplying by half the
        // width or height gives pixels.
        const engine::Vec4 clip = viewProjection * engine::Vec4(point, 1.0f);
        EXPECT_NEAR((clip.x / clip.w + 1.0f) * 400.0f, pixel.x, 1e-2f);
        EXPECT_NEAR((clip.y / clip.w + 1.0f) * 300.0f, pixel.y, 1e-2f);
        EXPECT_NEAR(clip.w, screen.z, 1e-4f) << "w is the depth";
    }
    const auto ndcDepth = [&](float depth) {
        // The centre ray already starts at depth 0.5, hence the subtraction. Near maps to -1 and
        // far to 1, as in OpenGL.
        const engine::Vec4 clip =
            viewProjection * engine::Vec4(centre.origin + centre.direction * (depth - 0.5f), 1.0f);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(ndcDepth(0.5f), -1.0f, 1e-4f);
    EXPECT_NEAR(ndcDepth(200.0f), 1.0f, 1e-4f);
}

TEST_F(CameraProjection, MainIsTheFirstTaggedCameraElseTheFirstCamera) {
    engine::GameObject& tagged = world().CreateObject("Tagged");
    tagged.SetTag("MainCamera");
    auto& main = tagged.AddComponent<engine::Camera>();
    // The tag wins although the fixture's camera was made first.
    EXPECT_EQ(engine::Camera::main(), &main);
    tagged.SetActive(false);
    EXPECT_EQ(engine::Camera::main(), camera);
    // A disabled component drops out of the choice just as an inactive object does.
    camera->SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
}

}  // namespace
