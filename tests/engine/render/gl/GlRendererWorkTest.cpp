// What the renderer leaves out: meshes outside the camera's view and HUD items too transparent
// to show, and HUD items drawn together only where that leaves the picture as it was.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshDetail.h"
#include "engine/render/PaintTexture.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/MeshBatches.h"
#include "engine/render/gl/MeshCache.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/render/gl/HiddenGlWindow.h"

namespace {

using engine::UiDrawItem;
using engine::Vec2;
using engine::Vec3;

class GlRendererWork : public testing::Test {
protected:
    void SetUp() override {
        auto gl = testing_support::OpenHiddenGlRenderer();
        window = std::move(gl.window);
        renderer = std::move(gl.renderer);
    }

    /// A camera at the origin looking down +z (the world is left-handed), and a box at each of
    /// `places`.
    static engine::RenderFrame Boxes(const std::vector<Vec3>& places) {
        engine::RenderFrame frame;
        frame.size = {320, 180};
        frame.hasCamera = true;
        frame.cameraPosition = Vec3(0.0f);
        frame.cameraForward = {0.0f, 0.0f, 1.0f};
        frame.view = glm::lookAtLH(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), Vec3(0.0f, 1.0f, 0.0f));
        frame.projection = glm::perspectiveLH(glm::radians(60.0f), 320.0f / 180.0f, 0.1f, 500.0f);
        for (const Vec3& place : places) {
            engine::DrawItem item;
            item.mesh = engine::Mesh::Builtin("Box");
            item.model = glm::translate(engine::Mat4(1.0f), place);
            item.color = {0.9f, 0.2f, 0.2f, 1.0f};
            frame.items.push_back(item);
        }
        return frame;
    }

    /// A flat black frame of the HUD's size with `items` over it.
    engine::Bitmap Hud(const std::vector<UiDrawItem>& items) {
        engine::RenderFrame empty;
        empty.size = {320, 180};
        empty.skyTop = empty.skyHorizon = {0, 0, 0, 1};
        renderer->Render(empty);
        renderer->RenderUi(items, {320, 180});
        return renderer->ReadPixels();
    }

    /// The same frame with each of `items` drawn by itself, in their order: nothing is left out
    /// for what is drawn over it.
    engine::Bitmap HudItemByItem(const std::vector<UiDrawItem>& items) {
        Hud({});
        for (const UiDrawItem& item : items) {
            renderer->RenderUi({item}, {320, 180});
        }
        return renderer->ReadPixels();
    }

    static UiDrawItem Item(UiDrawItem::Shape shape, Vec2 min, Vec2 max, engine::Color color) {
        UiDrawItem item;
        item.shape = shape;
        item.rect = {min, max};
        item.color = color;
        return item;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
};

TEST_F(GlRendererWork, LeavesOutTheMeshesOutsideTheViewAndNoPixelChanges) {
    renderer->Render(Boxes({{0.0f, 0.0f, 6.0f}}));
    const engine::Bitmap alone = renderer->ReadPixels();
    EXPECT_EQ(renderer->LastStats().meshesDrawn, 1);
    EXPECT_EQ(renderer->LastStats().meshesCulled, 0);

    // Behind the camera, far to its left, above it and beyond the far plane.
    renderer->Render(Boxes({{0.0f, 0.0f, 6.0f},
                            {0.0f, 0.0f, -6.0f},
                            {-40.0f, 0.0f, 6.0f},
                            {0.0f, 30.0f, 6.0f},
                            {0.0f, 0.0f, 600.0f}}));
    EXPECT_EQ(renderer->LastStats().meshesDrawn, 1);
    EXPECT_EQ(renderer->LastStats().meshesCulled, 4);
    EXPECT_EQ(renderer->ReadPixels().rgba, alone.rgba);

    // Half in view is in view.
    renderer->Render(Boxes({{3.0f * 1.777f * 0.577f, 0.0f, 3.0f}}));
    EXPECT_EQ(renderer->LastStats().meshesDrawn, 1);
    EXPECT_EQ(renderer->LastStats().meshesCulled, 0);
}

TEST_F(GlRendererWork, ShadowsComeOnlyFromCastersInTheLightsView) {
    // Just behind the camera, the box still shadows the ground the camera sees; far away it
    // shadows nothing there.
    renderer->Render(Boxes({{0.0f, 0.0f, 6.0f}, {0.0f, 0.0f, -2.0f}, {400.0f, 0.0f, 6.0f}}));
    EXPECT_EQ(renderer->LastStats().meshesDrawn, 1);
    EXPECT_EQ(renderer->LastStats().castersDrawn, 2);
}

TEST_F(GlRendererWork, DrawsOpaqueMeshesNearestFirst) {
    // A box far off, a sphere near, a box nearer than the first, and a wide plane under them
    // all, whose middle is nearer than any of them.
    engine::RenderFrame frame =
        Boxes({{0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 8.0f}});
    frame.items[1].mesh = engine::Mesh::Builtin("Sphere");
    engine::DrawItem ground;
    ground.mesh = engine::Mesh::Builtin("Plane");
    ground.model =
        glm::scale(glm::translate(engine::Mat4(1.0f), {0.0f, -1.0f, 2.0f}), {80.0f, 1.0f, 80.0f});
    frame.items.push_back(ground);
    engine::MeshCache meshes;
    engine::MeshBatches batches(meshes);
    batches.Prepare(frame, frame.projection * frame.view, {});
    const std::vector<engine::MeshBatches::Batch>& lit = batches.Lit();
    ASSERT_EQ(lit.size(), 3u);
    EXPECT_EQ(lit[0].item, &frame.items[1]);  // the sphere
    EXPECT_EQ(lit[1].item, &frame.items[2]);  // the nearer box, then the far one in its batch
    EXPECT_EQ(lit[1].count, 2);
    EXPECT_EQ(lit[2].item, &frame.items[3]);  // the ground
    EXPECT_TRUE(batches.Casters().empty()) << "the frame has no shadows";
}

TEST_F(GlRendererWork, LightsEachMeshWithTheLampsThatReachItAlone) {
    // Lamps of 2 m range: one beside the near box, one far beyond everything, one beside the far
    // box. The boxes' spheres (radius about 0.87) lie 10 m apart; the ground reaches under both.
    engine::RenderFrame frame = Boxes({{-1.5f, 0.0f, 5.0f}, {2.0f, 0.0f, 15.0f}});
    engine::DrawItem ground;
    ground.mesh = engine::Mesh::Builtin("Plane");
    ground.model =
        glm::scale(glm::translate(engine::Mat4(1.0f), {0.0f, -0.5f, 10.0f}), {30.0f, 1.0f, 30.0f});
    frame.items.push_back(ground);
    frame.shadows = false;
    const engine::DrawPointLight nearLamp{{-1.5f, 1.2f, 4.0f}, 2.0f, {3.0f, 2.0f, 1.0f}};
    const engine::DrawPointLight farLamp{{2.0f, 1.2f, 14.0f}, 2.0f, {1.0f, 2.0f, 3.0f}};
    engine::RenderFrame dark = frame;
    engine::RenderFrame farOnly = frame;
    farOnly.pointLights = {farLamp};
    frame.pointLights = {nearLamp, {{0.0f, 1.0f, 60.0f}, 2.0f, {3.0f, 3.0f, 3.0f}}, farLamp};

    engine::MeshCache meshes;
    engine::MeshBatches batches(meshes);
    batches.Prepare(frame, frame.projection * frame.view, {});
    ASSERT_EQ(batches.Lit().size(), 3u);
    for (const engine::MeshBatches::Batch& batch : batches.Lit()) {
        const auto index = batch.item - frame.items.data();
        const unsigned expected[] = {0b001u, 0b100u, 0b101u};
        EXPECT_EQ(batch.lamps, expected[index]) << "item " << index;
    }
    batches.Prepare(dark, dark.projection * dark.view, {});
    ASSERT_EQ(batches.Lit().size(), 2u) << "the boxes share a batch with no lamp to tell apart";
    EXPECT_EQ(batches.Lit()[0].lamps, 0u);

    // The near lamp still lights the near box; the far box looks as with its own lamp alone.
    renderer->Render(dark);
    const engine::Bitmap unlit = renderer->ReadPixels();
    renderer->Render(farOnly);
    const engine::Bitmap alone = renderer->ReadPixels();
    renderer->Render(frame);
    const engine::Bitmap lit = renderer->ReadPixels();
    // The boxes' middles on the screen: the near one left of its centre, the far one right.
    EXPECT_GT(lit.At(113, 90).x, unlit.At(113, 90).x + 0.1f);
    EXPECT_EQ(lit.At(181, 90), alone.At(181, 90));
    EXPECT_NE(lit.At(181, 90), unlit.At(181, 90));
}

TEST_F(GlRendererWork, KeepsALampsLightInTheRoomItStandsIn) {
    // Two rooms side by side, 4 m deep, with a wall between them on x = 0, a lamp in each near
    // the wall and one outdoors beyond their far end. Every lamp's range reaches every box.
    engine::RenderFrame frame =
        Boxes({{-1.0f, 0.0f, 6.0f}, {1.0f, 0.0f, 6.0f}, {0.0f, 0.5f, 6.0f}, {-1.0f, 0.0f, 9.0f}});
    frame.items[2].model = glm::scale(frame.items[2].model, {0.2f, 3.0f, 4.0f});
    frame.shadows = false;
    frame.lampRooms = {{{-4.0f, -1.0f, 4.0f}, {0.0f, 3.0f, 8.0f}},
                       {{0.0f, -1.0f, 4.0f}, {4.0f, 3.0f, 8.0f}}};
    frame.pointLights = {{{-0.8f, 1.0f, 6.0f}, 3.0f, Vec3(1.0f), 0},
                         {{0.8f, 1.0f, 6.0f}, 3.0f, Vec3(1.0f), 1},
                         {{1.0f, 1.0f, 9.2f}, 3.0f, Vec3(1.0f), -1}};

    engine::MeshCache meshes;
    engine::MeshBatches batches(meshes);
    batches.Prepare(frame, frame.projection * frame.view, {});
    ASSERT_EQ(batches.Lit().size(), 4u);
    // Each room's box its own lamp; the wall, standing in both rooms, both lamps and the outdoor
    // one (it lies wholly in neither room); the box outdoors the outdoor lamp alone.
    const unsigned expected[] = {0b001u, 0b010u, 0b111u, 0b100u};
    for (const engine::MeshBatches::Batch& batch : batches.Lit()) {
        const auto index = batch.item - frame.items.data();
        EXPECT_EQ(batch.lamps, expected[index]) << "item " << index;
    }
}

TEST_F(GlRendererWork, GivesEachMeshTheFourNearestOfTheLampsThatReachItHoweverManyTheFrameHas) {
    // Six rooms in a row along x, 2 m wide, with a box and a lamp in each, and a long box lying
    // through all of them. The frame's lamps come nearest the camera first, as RenderScene
    // orders them.
    std::vector<Vec3> places;
    for (int i = 0; i < 6; ++i) {
        places.push_back({-5.0f + 2.0f * static_cast<float>(i), 0.0f, 8.0f});
    }
    places.push_back({0.0f, 0.0f, 9.0f});
    engine::RenderFrame frame = Boxes(places);
    frame.items[6].model = glm::scale(frame.items[6].model, {11.0f, 0.2f, 0.2f});
    frame.shadows = false;
    for (int i = 0; i < 6; ++i) {
        const float x = -5.0f + 2.0f * static_cast<float>(i);
        frame.lampRooms.push_back({{x - 1.0f, -1.0f, 6.0f}, {x + 1.0f, 3.0f, 10.0f}});
        frame.pointLights.push_back({{x, 1.0f, 8.0f}, 1.5f, Vec3(1.0f), i});
    }

    engine::MeshCache meshes;
    engine::MeshBatches batches(meshes);
    batches.Prepare(frame, frame.projection * frame.view, {});
    ASSERT_EQ(batches.Lit().size(), 7u);
    // Each room's box its own lamp, the fifth and sixth rooms' as well; the long box, which
    // reaches into every room, the first four, the nearest the camera.
    for (const engine::MeshBatches::Batch& batch : batches.Lit()) {
        const auto index = batch.item - frame.items.data();
        EXPECT_EQ(batch.lamps, index < 6 ? 1u << index : 0b1111u) << "item " << index;
    }
}

TEST_F(GlRendererWork, KeepsTheSunAndItsShadowsOutOfIndoorRooms) {
    // Two indoor rooms side by side, either side of x = 0: a box wholly inside the left one, the
    // wall between them, and a box reaching out of the right one; the sun shines on the faces
    // the camera sees.
    engine::RenderFrame frame =
        Boxes({{-1.0f, 0.0f, 5.0f}, {0.0f, 0.5f, 6.0f}, {1.0f, 0.0f, 6.0f}});
    frame.items[1].model = glm::scale(frame.items[1].model, {0.2f, 3.0f, 4.0f});
    frame.lightDirection = engine::Normalize(Vec3(0.0f, -1.0f, 1.0f));
    frame.lampRooms = {{{-3.0f, -1.0f, 3.0f}, {0.0f, 2.0f, 9.0f}},
                       {{0.0f, -1.0f, 3.0f}, {1.0f, 2.0f, 9.0f}}};
    engine::RenderFrame outdoors = frame;
    frame.indoorRooms = frame.lampRooms;

    engine::MeshCache meshes;
    engine::MeshBatches batches(meshes);
    engine::MeshBatches::ShadowView shadow;
    shadow.on = true;
    shadow.distance = 40.0f;
    batches.Prepare(frame, frame.projection * frame.view, shadow);
    // The box and the wall indoors together; the box reaching out in the sun and its shadows.
    ASSERT_EQ(batches.Lit().size(), 2u);
    for (const engine::MeshBatches::Batch& batch : batches.Lit()) {
        const auto index = batch.item - frame.items.data();
        EXPECT_EQ(batch.count, index == 0 ? 2 : 1) << "item " << index;
        EXPECT_EQ(batch.sunlit, index != 0) << "item " << index;
        EXPECT_EQ(batch.shadowed, index != 0) << "item " << index;
    }

    // Drawn nearest first: the box indoors without the sun, then the other with it again.
    frame.shadows = outdoors.shadows = false;
    renderer->Render(outdoors);
    const engine::Bitmap sunny = renderer->ReadPixels();
    renderer->Render(frame);
    const engine::Bitmap indoors = renderer->ReadPixels();
    EXPECT_LT(indoors.At(129, 90).x, sunny.At(129, 90).x - 0.1f);
    EXPECT_EQ(indoors.At(186, 90), sunny.At(186, 90));
}

TEST_F(GlRendererWork, DrawsRoundMeshesCoarserAsTheyGetSmallerAndNothingOfTinyOnes) {
    // On a screen 180 pixels tall: a sphere 180 pixels across, one 45 across, one 15 across,
    // and a box under two pixels across, all in view.
    engine::RenderFrame frame =
        Boxes({{0.0f, 0.0f, 1.5f}, {1.0f, 0.0f, 6.0f}, {-3.0f, 0.0f, 18.0f}, {0.0f, 0.0f, 150.0f}});
    for (int i = 0; i < 3; ++i) {
        frame.items[static_cast<std::size_t>(i)].mesh = engine::Mesh::Builtin("Sphere");
    }
    frame.shadows = false;
    renderer->Render(frame);
    const engine::GlRenderer::Stats& drew = renderer->LastStats();
    EXPECT_EQ(drew.meshesDrawn, 3);
    EXPECT_EQ(drew.meshesTooSmall, 1);
    EXPECT_EQ(drew.meshesCulled, 0);
    const engine::Mesh* sphere = engine::Mesh::Builtin("Sphere");
    EXPECT_EQ(drew.trianglesDrawn, sphere->triangleCount() +
                                       engine::MeshForSize(sphere, 45.0f)->triangleCount() +
                                       engine::MeshForSize(sphere, 15.0f)->triangleCount());
    EXPECT_LT(drew.trianglesDrawn, 2 * sphere->triangleCount());
}

TEST_F(GlRendererWork, CastsRoundMeshesAtTheDetailOfTheirSizeInTheShadowMap) {
    // A sphere 2.6 m across near the camera: large on screen, about 66 texels in a 512-texel
    // map over 20 m.
    engine::RenderFrame frame = Boxes({{0.0f, 0.0f, 3.0f}});
    frame.items[0].mesh = engine::Mesh::Builtin("Sphere");
    frame.items[0].model = glm::scale(frame.items[0].model, Vec3(1.5f));
    engine::MeshBatches::ShadowView shadow;
    shadow.on = true;
    shadow.distance = 40.0f;
    shadow.texels = 512;
    shadow.viewProjection =
        glm::orthoLH(-10.0f, 10.0f, -10.0f, 10.0f, -50.0f, 50.0f) *
        glm::lookAtLH(Vec3(0.0f, 20.0f, 3.0f), Vec3(0.0f, 0.0f, 3.0f), Vec3(0.0f, 0.0f, 1.0f));

    engine::MeshCache meshes;
    engine::MeshBatches batches(meshes);
    batches.Prepare(frame, frame.projection * frame.view, shadow);
    ASSERT_EQ(batches.Lit().size(), 1u);
    ASSERT_EQ(batches.Casters().size(), 1u);
    EXPECT_EQ(batches.Lit()[0].mesh, frame.items[0].mesh);
    EXPECT_EQ(batches.Casters()[0].mesh, engine::MeshForSize(frame.items[0].mesh, 66.0f));
    EXPECT_LT(batches.CasterTriangles(), batches.LitTriangles());
}

TEST_F(GlRendererWork, DrawsNothingForItemsTooTransparentToShow) {
    const engine::Bitmap black = Hud({});
    for (const float alpha : {0.0f, 0.001f}) {
        SCOPED_TRACE("alpha " + std::to_string(alpha));
        const engine::Color cover{1.0f, 1.0f, 1.0f, alpha};
        const std::vector<UiDrawItem> items{
            Item(UiDrawItem::Shape::Rect, {0, 0}, {320, 180}, cover),
            Item(UiDrawItem::Shape::Circle, {0, 0}, {320, 180}, cover)};
        EXPECT_EQ(Hud(items).rgba, black.rgba);
        EXPECT_EQ(renderer->LastStats().hudItems, 0);
        EXPECT_EQ(renderer->LastStats().hudDraws, 0);
    }
    // Two levels of 255 show, and are drawn.
    Hud({Item(UiDrawItem::Shape::Rect, {0, 0}, {320, 180}, {1.0f, 1.0f, 1.0f, 2.0f / 255.0f})});
    EXPECT_EQ(renderer->LastStats().hudItems, 1);
    EXPECT_EQ(renderer->LastStats().hudDraws, 1);
}

TEST_F(GlRendererWork, DrawsHudItemsOfAKindTogetherWhereTheirOrderDoesNotShow) {
    using Shape = UiDrawItem::Shape;
    const engine::Color red{1.0f, 0.0f, 0.0f, 0.6f};
    const engine::Color green{0.0f, 1.0f, 0.0f, 0.6f};
    const engine::Color blue{0.0f, 0.0f, 1.0f, 0.6f};
    UiDrawItem rounded = Item(Shape::Rect, {10, 10}, {70, 50}, green);
    rounded.cornerRadius = 8.0f;
    UiDrawItem radial = Item(Shape::Rect, {200, 100}, {260, 160}, blue);
    radial.radialFill = 0.3f;
    UiDrawItem cut = Item(Shape::Triangle, {80, 100}, {140, 160}, red);
    cut.points = {Vec2(80, 100), Vec2(140, 100), Vec2(110, 170)};
    // Flat, rounded, disc, flat, radial, cut, flat, disc, flat: apart from each other but for the
    // last three, which lie over the first flat one and so stay after it; the last flat one lies
    // over the last disc too, so it stays after that.
    const std::vector<UiDrawItem> items{Item(Shape::Rect, {10, 60}, {60, 90}, red),
                                        rounded,
                                        Item(Shape::Circle, {100, 10}, {150, 60}, blue),
                                        Item(Shape::Rect, {200, 10}, {300, 40}, green),
                                        radial,
                                        cut,
                                        Item(Shape::Rect, {20, 70}, {50, 120}, blue),
                                        Item(Shape::Circle, {30, 65}, {60, 95}, green),
                                        Item(Shape::Rect, {35, 70}, {55, 90}, red)};
    const engine::Bitmap together = Hud(items);
    EXPECT_EQ(renderer->LastStats().hudItems, 9);
    EXPECT_EQ(renderer->LastStats().hudDraws, 6);  // flat, rounded, disc, radial, cut, flat

    // The same picture as drawing each item by itself in its order.
    EXPECT_EQ(HudItemByItem(items).rgba, together.rgba);
}

TEST_F(GlRendererWork, LeavesOutWhatOpaqueHudItemsHideAndKeepsThePicture) {
    using Shape = UiDrawItem::Shape;
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    UiDrawItem panel = Item(Shape::Rect, {60.3f, 30.6f}, {260.2f, 150.4f}, {0.9f, 0.8f, 0.6f, 1});
    panel.cornerRadius = 12.0f;
    UiDrawItem picture = Item(Shape::Rect, {240, 100}, {300, 160}, white);
    picture.sprite = "Checker";
    UiDrawItem badge = Item(Shape::Rect, {80, 40}, {140, 90}, {0.2f, 0.3f, 0.9f, 0.7f});
    badge.cornerRadius = 6.0f;
    const std::vector<UiDrawItem> items{
        Item(Shape::Rect, {0, 0}, {320, 180}, {0.1f, 0.6f, 0.2f, 0.55f}),  // a cover: cut
        Item(Shape::Circle, {100, 60}, {140, 100}, {1, 0, 0, 0.8f}),       // under the panel
        Item(Shape::Rect, {150, 50}, {200, 80}, {0, 0, 1, 1}),             // under the panel
        Item(Shape::Circle, {20, 20}, {80, 80}, {1, 1, 0, 0.6f}),          // partly under it
        Item(Shape::Rect, {30, 120}, {120, 170}, {0, 1, 1, 0.5f}),         // partly under it
        Item(Shape::Rect, {100, 100}, {50, 50}, {1, 0, 1, 0.7f}),  // given the other way round
        panel,
        picture,  // opaque, over it
        badge,
        Item(Shape::Rect, {0, 0}, {320, 180}, {0, 0, 0, 0.3f})};  // over everything
    const engine::Bitmap together = Hud(items);
    EXPECT_EQ(renderer->LastStats().hudItems, 8);

    // The same picture as blending each item by itself in its order.
    EXPECT_EQ(HudItemByItem(items).rgba, together.rgba);

    // An opaque picture hides what lies under it; one with see-through pixels, or a translucent
    // panel, hides nothing.
    UiDrawItem ring = picture;
    ring.sprite = "Ring";
    UiDrawItem glass = panel;
    glass.color.w = 0.9f;
    engine::Bitmap blank;
    blank.width = blank.height = 4;
    blank.rgba.assign(4 * 4 * 4, 255);
    engine::PaintTexture canvas(blank);
    UiDrawItem painting = picture;
    painting.sprite = canvas.Name();
    engine::Bitmap holed = blank;
    holed.rgba[3] = 0;
    engine::PaintTexture holedCanvas(holed);
    UiDrawItem holedPainting = picture;
    holedPainting.sprite = holedCanvas.Name();
    struct Case {
        const char* what;
        UiDrawItem cover;
        int drawn;
    };
    for (const Case& c : {Case{"opaque picture", picture, 1}, Case{"see-through picture", ring, 2},
                          Case{"translucent panel", glass, 2}, Case{"opaque painting", painting, 1},
                          Case{"painting with a hole", holedPainting, 2},
                          Case{"rectangle given the other way round",
                               Item(Shape::Rect, {290, 150}, {240, 110}, white), 1}}) {
        SCOPED_TRACE(c.what);
        Hud({Item(Shape::Rect, {245, 115}, {255, 125}, white), c.cover});
        EXPECT_EQ(renderer->LastStats().hudItems, c.drawn);
    }
}

TEST_F(GlRendererWork, DrawsALargeRoundedRectangleAsItsRoundedLook) {
    // Translucent, so that a pixel drawn twice or missed between the parts would show; placed
    // off the pixel grid, so that its edges are smoothed.
    const engine::Color glass{1.0f, 1.0f, 1.0f, 0.5f};
    const Vec2 corner(20.3f, 15.7f);
    constexpr float kRadius = 10.0f;
    UiDrawItem large = Item(UiDrawItem::Shape::Rect, corner, corner + Vec2(280.4f, 150.3f), glass);
    large.cornerRadius = kRadius;
    UiDrawItem small = large;
    small.rect.max = corner + Vec2(40.0f, 40.0f);  // too small to be drawn in parts
    const engine::Bitmap whole = Hud({small});
    const engine::Bitmap parts = Hud({large});
    auto at = [](const engine::Bitmap& b, int x, int y) {
        // Rows from the top; `y` counts from the bottom as the HUD does.
        return b.rgba[static_cast<size_t>(((b.height - 1 - y) * b.width + x) * 4)];
    };
    // Inside the rim every pixel is the same.
    const std::uint8_t inside = at(parts, 160, 90);
    EXPECT_GT(inside, 100);
    EXPECT_LT(inside, 160);
    for (int y = 18; y < 164; ++y) {
        for (int x = 22; x < 299; ++x) {
            const bool nearCorner = (x < 32 || x > 289) && (y < 27 || y > 154);
            if (!nearCorner && at(parts, x, y) != inside) {
                ADD_FAILURE() << "pixel " << x << ", " << y << " is " << int(at(parts, x, y));
                return;
            }
        }
    }
    // The bottom-left corner and the edges beside it, as a rectangle drawn whole shows them.
    for (int y = 14; y < 30; ++y) {
        for (int x = 18; x < 34; ++x) {
            EXPECT_NEAR(at(parts, x, y), at(whole, x, y), 1) << x << ", " << y;
        }
    }
}

}  // namespace
