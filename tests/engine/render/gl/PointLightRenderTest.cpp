// Lamps drawn by the lit shader: they brighten what lies within their range, in their colour,
// and leave everything beyond it as it was.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/GlRenderer.h"
#include "tests/engine/render/gl/HiddenGlWindow.h"

namespace {

using engine::Vec3;

class PointLightRender : public testing::Test {
protected:
    void SetUp() override {
        window = testing_support::OpenHiddenGlWindow();
        if (window == nullptr) {
            return;
        }
        auto made = engine::GlRenderer::Create();
        ASSERT_TRUE(made) << made.Error();
        renderer = std::move(made).Value();
    }

    /// A grey wall across the view at z 6 (its face at z 5.5) in a dim room: the sun lights only
    /// its far side and the sky gives little light.
    static engine::RenderFrame DimWall() {
        engine::RenderFrame frame;
        frame.size = {160, 90};
        frame.hasCamera = true;
        frame.cameraForward = {0.0f, 0.0f, 1.0f};
        frame.view = glm::lookAtLH(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), Vec3(0.0f, 1.0f, 0.0f));
        frame.projection = glm::perspectiveLH(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 100.0f);
        frame.lightDirection = {0.0f, 0.0f, -1.0f};
        frame.shadows = false;
        frame.skyTop = frame.skyHorizon = {0.1f, 0.1f, 0.1f, 1.0f};
        engine::DrawItem wall;
        wall.mesh = engine::Mesh::Builtin("Box");
        wall.model = glm::scale(glm::translate(engine::Mat4(1.0f), Vec3(0.0f, 0.0f, 6.0f)),
                                Vec3(20.0f, 20.0f, 1.0f));
        wall.color = {0.8f, 0.8f, 0.8f, 1.0f};
        frame.items.push_back(wall);
        return frame;
    }

    engine::Color Centre(const engine::RenderFrame& frame) {
        renderer->Render(frame);
        return renderer->ReadPixels().At(80, 45);
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
};

TEST_F(PointLightRender, ALampLightsTheWallInItsColourOnlyWithinItsRange) {
    const engine::RenderFrame dim = DimWall();
    const engine::Color unlit = Centre(dim);
    ASSERT_LT(unlit.y, 0.2f) << "the wall's face is in the dark";

    engine::RenderFrame lit = dim;
    lit.pointLights.push_back({Vec3(0.0f, 0.0f, 4.5f), 3.0f, Vec3(0.2f, 1.5f, 0.2f)});
    const engine::Color green = Centre(lit);
    EXPECT_GT(green.y, unlit.y + 0.3f);
    EXPECT_GT(green.y, green.x + 0.2f) << "in the lamp's colour";

    // One metre from the face with a reach of 0.9: the wall stays as it was.
    engine::RenderFrame shortReach = dim;
    shortReach.pointLights.push_back({Vec3(0.0f, 0.0f, 4.5f), 0.9f, Vec3(0.2f, 1.5f, 0.2f)});
    EXPECT_EQ(Centre(shortReach), unlit);

    // Two lamps add up.
    engine::RenderFrame both = lit;
    both.pointLights.push_back({Vec3(0.5f, 0.0f, 4.5f), 3.0f, Vec3(1.5f, 0.2f, 0.2f)});
    const engine::Color mixed = Centre(both);
    EXPECT_GT(mixed.x, green.x + 0.3f);
    EXPECT_GE(mixed.y, green.y);
}

TEST_F(PointLightRender, EachLampUpToFourAddsItsLight) {
    // Four equal lamps in one place: each adds as much as the first.
    const engine::RenderFrame dim = DimWall();
    engine::RenderFrame lit = dim;
    std::vector<float> green{Centre(dim).y};
    for (int lamps = 1; lamps <= 4; ++lamps) {
        lit.pointLights.push_back({Vec3(0.0f, 0.0f, 4.5f), 3.0f, Vec3(0.15f)});
        green.push_back(Centre(lit).y);
    }
    const float first = green[1] - green[0];
    ASSERT_GT(first, 0.03f);
    for (std::size_t lamps = 2; lamps < green.size(); ++lamps) {
        SCOPED_TRACE(lamps);
        EXPECT_NEAR(green[lamps] - green[lamps - 1], first, 0.012f);
    }
}

}  // namespace
