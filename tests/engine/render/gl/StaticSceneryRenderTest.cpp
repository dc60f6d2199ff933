// Merged scenery draws the picture its meshes drew one by one, and its cells are culled apart.

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/RenderScene.h"
#include "engine/render/StaticScenery.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/render/gl/HiddenGlWindow.h"
#include "tests/support/TestWorld.h"

namespace {

class StaticSceneryRender : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto gl = testing_support::OpenHiddenGlRenderer();
        window = std::move(gl.window);
        renderer = std::move(gl.renderer);
        if (renderer == nullptr) {
            return;
        }
        // A camera looking along +z over a ground at a street of boxes in one cell (one of them
        // mirrored), with a box behind it and one far to its right, out of view.
        data.Write("content/scenes/Street.json", R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [5, 3, -4],
             "rotation": [15, 0, 0], "components": [{"type": "Camera"}]},
            {"name": "Town", "children": [
                {"name": "Ground", "position": [0, -0.5, 0], "components": [
                    {"type": "BoxCollider", "size": [200, 1, 200]},
                    {"type": "MeshRenderer", "size": [200, 1, 200], "texture": "Grass",
                     "textureSize": 4, "color": [0.5, 0.8, 0.4, 1]}]},
                {"name": "A", "position": [2, 1, 8], "components": [
                    {"type": "MeshRenderer", "size": [2, 2, 2], "color": [0.9, 0.2, 0.2, 1]}]},
                {"name": "B", "position": [5, 1.5, 10], "components": [
                    {"type": "MeshRenderer", "size": [2, 3, 2], "color": [0.2, 0.3, 0.9, 1]}]},
                {"name": "C", "position": [8, 1, 8], "rotation": [0, 30, 0], "scale": [-1, 1, 1],
                 "components": [
                    {"type": "MeshRenderer", "size": [2, 2, 2], "color": [0.9, 0.8, 0.2, 1]}]},
                {"name": "Behind", "position": [0, 1, -40], "components": [
                    {"type": "MeshRenderer", "size": [2, 2, 2]}]},
                {"name": "Right", "position": [90, 1, 8], "components": [
                    {"type": "MeshRenderer", "size": [2, 2, 2]}]}
            ]}
        ]})");
        MakeWorld(data.path() / "content");
        world().Scenes().LoadScene("Street");
        Step();
    }

    engine::Bitmap Draw() {
        renderer->Render(world().System<engine::RenderScene>().Collect());
        return renderer->ReadPixels();
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
};

TEST_F(StaticSceneryRender, DrawsThePictureOfTheMeshesOneByOneAndCullsTheCellsOutOfView) {
    auto& scene = world().System<engine::RenderScene>();
    const engine::Bitmap merged = Draw();
    EXPECT_EQ(scene.Scenery().MemberCount(), 5);
    // The ground, too large to merge, and the street's cell; the two other cells are out of
    // view.
    EXPECT_EQ(renderer->LastStats().meshesDrawn, 2);
    EXPECT_EQ(renderer->LastStats().meshesCulled, 2);

    scene.SetMergeStaticScenery(false);
    const engine::Bitmap apart = Draw();
    EXPECT_EQ(renderer->LastStats().meshesDrawn, 4);
    ASSERT_EQ(merged.width, apart.width);
    int differing = 0;
    for (int y = 0; y < merged.height; ++y) {
        for (int x = 0; x < merged.width; ++x) {
            const engine::Vec3 d =
                glm::abs(engine::Vec3(merged.At(x, y)) - engine::Vec3(apart.At(x, y)));
            differing += std::max({d.x, d.y, d.z}) > 4.0f / 255.0f ? 1 : 0;
        }
    }
    // Baked positions round differently along a few edges; nothing is missing or moved.
    EXPECT_LT(differing, merged.width * merged.height / 500);
}

}  // namespace
