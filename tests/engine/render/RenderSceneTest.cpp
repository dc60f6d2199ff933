/*
 * Loads small scenes from JSON written to a temporary folder, steps the world and inspects the
 * frame that RenderScene::Collect returns. That frame holds all there is to draw: camera, sun,
 * lamps and their rooms, mesh items, effects and debug lines. Collect reads the scene as it is at
 * the call, so tests change objects between two calls and compare. Items and effects are
 * recognised by colour, place or shared mesh and texture pointers, which makes the positions and
 * colours in the JSON part of the checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/cameras/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Textures.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::Color;
using engine::DrawItem;
using engine::Vec3;
using testing_support::Near;

// Holds the scene most tests start from and a way to pick items out of a frame; tests that need
// other objects write a scene file of their own.
class RenderSceneTest : public testing_support::WorldTest {
protected:
    void LoadLook() {
        // Each object is there for a check: the crate for size, center and colour, the ghost for
        // the order of transparent items, the sun for light without shadows, Hidden and Typo for
        // what must not be drawn. The hero stands alone at z 2, so its parts can be found by
        // depth.
        data.Write("content/scenes/Look.json", R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -5],
             "components": [{"type": "Camera"}]},
            {"name": "Sun", "rotation": [90, 0, 0], "components": [
                {"type": "DirectionalLight", "color": [1, 0.5, 0.5, 1], "intensity": 2,
                 "shadows": false}]},
            {"name": "Ghost", "components": [
                {"type": "MeshRenderer", "mesh": "Sphere", "transparent": true,
                 "color": [1, 1, 1, 0.5]}]},
            {"name": "Crate", "position": [3, 0, 0], "components": [
                {"type": "MeshRenderer", "mesh": "Box", "size": [2, 1, 1], "center": [0, 0.5, 0],
                 "color": [0, 0, 1, 1], "castShadows": false}]},
            {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer"}]},
            {"name": "Typo", "components": [{"type": "MeshRenderer", "mesh": "Cube"}]},
            {"name": "Hero", "position": [0, 0, 2], "components": [
                {"type": "ProceduralHumanoid"},
                {"type": "MeshRenderer", "color": [1, 0, 0, 1]}]}
        ]})");
        MakeWorld(data.path() / "content");
        // Each renderer an item of its own, to check what it draws (StaticSceneryTest checks
        // the merging).
        world().System<engine::RenderScene>().SetMergeStaticScenery(false);
        world().Scenes().LoadScene("Look");
        Step();
        // Fetched after the step, so that FindPath in the tests searches the loaded scene.
        scene = world().Scenes().ActiveScene();
    }

    // Returns copies, so the result stays as it was when a later Collect builds another frame. The
    // match is exact and includes alpha.
    std::vector<DrawItem> ItemsOfColor(const engine::RenderFrame& frame, Color color) {
        std::vector<DrawItem> found;
        std::copy_if(frame.items.begin(), frame.items.end(), std::back_inserter(found),
                     [&](const DrawItem& item) { return item.color == color; });
        return found;
    }

    // Null until LoadLook fills it in; a test that loads a scene of its own has to set it before
    // using it.
    engine::Scene* scene = nullptr;
};

TEST_F(RenderSceneTest, CollectsTheCameraTheLightAndTheVisibleRenderersFromASceneFile) {
    LoadLook();
    // Drawn before Collect, as a debug line has to be there already to get into the frame.
    engine::DebugDraw::DrawLine(Vec3(0), Vec3(1, 0, 0), engine::kRed);
    const engine::RenderFrame& frame = world().System<engine::RenderScene>().Collect();

    ASSERT_TRUE(frame.hasCamera);
    const engine::Camera& camera = *engine::Camera::main();
    EXPECT_EQ(frame.view, camera.worldToCameraMatrix());
    EXPECT_EQ(frame.projection, camera.projectionMatrix());
    // A light shines along its object's +Z axis, which 90 degrees about X turns to point straight
    // down.
    EXPECT_TRUE(Near(frame.lightDirection, Vec3(0, -1, 0)));
    // Colour times intensity: (1, 0.5, 0.5) * 2. The result may go above 1.
    EXPECT_TRUE(Near(frame.lightColor, Vec3(2, 1, 1)));
    EXPECT_FALSE(frame.shadows);
    ASSERT_EQ(frame.lines.size(), 1u);
    EXPECT_EQ(frame.lines[0].color, engine::kRed);

    const std::vector<DrawItem> crate = ItemsOfColor(frame, Color(0, 0, 1, 1));
    ASSERT_EQ(crate.size(), 1u);
    EXPECT_EQ(crate[0].mesh, engine::Mesh::Builtin("Box"));
    EXPECT_FALSE(crate[0].castShadows);
    // The unit box is stretched by size, moved by center, then placed by the transform.
    EXPECT_TRUE(Near(Vec3(crate[0].model * engine::Vec4(0, 0, 0, 1)), Vec3(3, 0.5f, 0)));
    // The corner (0.5, 0.5, 0) of the unit box becomes (1, 0.5, 0) by size, (1, 1, 0) by center
    // and (4, 1, 0) by the position at x 3. Applied in another order, center would be stretched by
    // size as well.
    EXPECT_TRUE(Near(Vec3(crate[0].model * engine::Vec4(0.5f, 0.5f, 0, 1)), Vec3(4, 1, 0)));

    // The transparent sphere was enabled before the crate but is drawn after everything opaque.
    ASSERT_FALSE(frame.items.empty());
    EXPECT_TRUE(frame.items.back().transparent);
    EXPECT_EQ(frame.items.back().mesh, engine::Mesh::Builtin("Sphere"));
    EXPECT_FALSE(frame.items.back().castShadows);
    EXPECT_EQ(std::count_if(frame.items.begin(), frame.items.end(),
                            [](const DrawItem& item) { return item.transparent; }),
              1);

    // Nothing of the inactive object, nor of the renderer with an unknown mesh, which is reported.
    const std::vector<DrawItem> white = ItemsOfColor(frame, Color(1.0f));
    // White with full alpha is the colour of a renderer that sets none, like the ones on Hidden
    // and Typo. The ghost is white too, but its alpha of 0.5 keeps it out of this list.
    EXPECT_TRUE(white.empty());
    // Collects a second time before counting the errors: the unknown mesh must be reported once,
    // not again with every frame.
    world().System<engine::RenderScene>().Collect();
    ASSERT_EQ(log->Texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log->Texts(engine::LogLevel::Error)[0].find("'Cube'"), std::string::npos);
}

TEST_F(RenderSceneTest, HumanoidShowsItsBonesFromFeetToHeadDressedInItsRenderersColour) {
    LoadLook();
    const engine::RenderFrame& frame = world().System<engine::RenderScene>().Collect();
    std::vector<DrawItem> hero;
    // Picks the hero by depth: it stands at z 2, so its parts lie within 0.4 of that, while the
    // crate and the ghost are at z 0.
    std::copy_if(frame.items.begin(), frame.items.end(), std::back_inserter(hero),
                 [](const DrawItem& item) { return std::abs(item.model[3].z - 2.0f) < 0.4f; });
    ASSERT_GT(hero.size(), 30u);
    float lowest = 10.0f;
    float highest = -10.0f;
    for (const DrawItem& item : hero) {
        // A MeshRenderer next to a humanoid lends its colour to the clothes; the box it would
        // otherwise draw must not appear around the body.
        EXPECT_NE(item.mesh, engine::Mesh::Builtin("Box")) << "the renderer's own mesh is drawn";
        lowest = std::min(lowest, item.model[3].y);
        highest = std::max(highest, item.model[3].y);
    }
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 1.6f);
    EXPECT_LT(highest, 1.9f);
    // Its clothes, which have no colours of their own, wear the renderer's.
    const std::vector<DrawItem> clothes = ItemsOfColor(frame, Color(1, 0, 0, 1));
    EXPECT_GT(clothes.size(), 10u);
    // Fewer than all parts, since skin, hair, eyes and the rest keep the humanoid's own colours.
    EXPECT_LT(clothes.size(), hero.size());
}

TEST_F(RenderSceneTest, ACameraInsideACharactersHeadSeesNoneOfIt) {
    LoadLook();
    // 1.65 is about head height, and z 2 is where the hero stands. No step follows: the new camera
    // position counts from the next Collect on.
    scene->FindPath("Main Camera")->transform().SetPosition(Vec3(0, 1.65f, 2));
    const engine::RenderFrame& frame = world().System<engine::RenderScene>().Collect();
    // Parts that have faded out completely are left out of the items, rather than passed on with
    // an alpha of 0.
    EXPECT_TRUE(std::none_of(frame.items.begin(), frame.items.end(), [](const DrawItem& item) {
        return std::abs(item.model[3].z - 2.0f) < 0.4f;
    }));
}

TEST_F(RenderSceneTest, DisabledAndDestroyedComponentsLeaveTheFrame) {
    LoadLook();
    auto& renderScene = world().System<engine::RenderScene>();
    scene->FindPath("Crate")->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    world().Destroy(*scene->FindPath("Hero"));
    // The sun of the file casts no shadows, so a frame with shadows further down can only be lit
    // by the default sun that takes over.
    world().Destroy(*scene->FindPath("Sun"));
    // The destroyed objects are looked for in the frame only after this step.
    Step();
    const engine::RenderFrame& frame = renderScene.Collect();
    EXPECT_TRUE(ItemsOfColor(frame, Color(0, 0, 1, 1)).empty());
    EXPECT_TRUE(ItemsOfColor(frame, Color(1, 0, 0, 1)).empty());
    // Without a light the default sun shines, from above.
    EXPECT_TRUE(frame.shadows);
    EXPECT_LT(frame.lightDirection.y, -0.5f);

    // Switched on again the crate is back at the next Collect, without a step in between, so
    // disabling a renderer loses nothing of its setup.
    scene->FindPath("Crate")->GetComponent<engine::MeshRenderer>()->SetEnabled(true);
    EXPECT_EQ(ItemsOfColor(renderScene.Collect(), Color(0, 0, 1, 1)).size(), 1u);
}

TEST_F(RenderSceneTest, TransparentItemsComeLastFarthestFirst) {
    LoadLook();
    // Created neither nearest nor farthest first, so the right order cannot come from the order of
    // creation.
    for (const float z : {4.0f, 20.0f, 10.0f}) {
        engine::GameObject& pane = world().CreateObject("Pane");
        pane.transform().SetPosition(Vec3(0, 2, z));
        pane.AddComponent<engine::MeshRenderer>().material.transparent = true;
    }
    const engine::RenderFrame& frame = world().System<engine::RenderScene>().Collect();
    std::vector<float> order;
    for (const DrawItem& item : frame.items) {
        if (item.transparent) {
            order.push_back(item.model[3].z);
        } else {
            // Once a transparent item has been seen no opaque one may follow: blending needs what
            // lies behind it to be drawn already.
            EXPECT_TRUE(order.empty()) << "an opaque item after a transparent one";
        }
    }
    // The ghost sphere of the scene file, at the origin, is the nearest.
    EXPECT_EQ(order, (std::vector<float>{20.0f, 10.0f, 4.0f, 0.0f}));
}

TEST_F(RenderSceneTest, TexturesResolveByNameAndAnUnknownNameIsReportedOnce) {
    LoadLook();
    // Two objects for each name: both Grass ones must get the same shared picture, and the two
    // Marble ones must cause one message between them.
    for (const char* name : {"Grass", "Grass", "Marble", "Marble"}) {
        auto& look = world().CreateObject(name).AddComponent<engine::MeshRenderer>();
        look.material.texture = name;
        look.material.textureSize = 4.0f;
    }
    const engine::RenderFrame& frame = world().System<engine::RenderScene>().Collect();
    int grass = 0;
    int plain = 0;
    for (const DrawItem& item : frame.items) {
        grass += item.texture == engine::BuiltinTexture("Grass") && item.textureSize == 4.0f;
        // Objects of the scene file without a texture count here as well, so the two marble ones
        // only set a lower limit.
        plain += item.texture == nullptr;
    }
    EXPECT_EQ(grass, 2);
    EXPECT_GE(plain, 2) << "an unknown texture draws plain";
    // The text names the object and the texture. Both objects are called Marble, so a second
    // report would have the very same text and raise the count to 2.
    EXPECT_EQ(log->Count("'Marble' asks for a texture named 'Marble', which does not exist; it is "
                         "drawn in its plain colour."),
              1);
}

TEST_F(RenderSceneTest, LinesAndParticlesBecomeBlendedEffectsFarthestFirst) {
    LoadLook();
    auto& line = world().CreateObject("Guide").AddComponent<engine::LineRenderer>();
    // Three points give two vertices each, and the two quads between them six indices each: 6 and
    // 12.
    line.SetPositions({{0, 0, 30}, {0, 0, 32}, {0, 0, 34}});
    line.material.texture = "Arrow";
    line.material.SetFloat("_Alpha", 0.5f);
    engine::GameObject& sparkles = world().CreateObject("Sparkles");
    sparkles.transform().SetPosition(Vec3(0, 1, 3));
    auto& particles = sparkles.AddComponent<engine::ParticleSystem>();
    particles.material.additive = true;
    particles.Emit(5);
    world().CreateObject("Idle").AddComponent<engine::ParticleSystem>().playOnAwake = false;
    // The sparkles also emit by themselves as the world steps, so the counts below go by
    // particleCount and not by the 5 thrown here.
    Step();

    const engine::RenderFrame& frame = world().System<engine::RenderScene>().Collect();
    ASSERT_EQ(frame.effects.size(), 2u) << "a system with no particles draws nothing";
    // The line is at z 30 and beyond, the sparkles at z 3, and the camera at z -5. Farthest first
    // puts the line at index 0 although the particles blend over it later.
    const engine::DrawEffect& far = frame.effects[0];
    const engine::DrawEffect& near = frame.effects[1];
    EXPECT_EQ(far.vertices.size(), 6u);
    EXPECT_EQ(far.indices.size(), 12u) << "two quads between three points";
    EXPECT_EQ(far.texture, engine::BuiltinTexture("Arrow"));
    EXPECT_FLOAT_EQ(far.tint.w, 0.5f) << "the material's alpha fades the line";
    EXPECT_FALSE(far.additive);
    // Each particle is a quad of four corners, drawn as two triangles with six indices.
    EXPECT_EQ(near.vertices.size(), static_cast<size_t>(4 * particles.particleCount()));
    EXPECT_EQ(near.indices.size(), static_cast<size_t>(6 * particles.particleCount()));
    EXPECT_EQ(near.texture, engine::BuiltinTexture("Soft Dot")) << "particles' default picture";
    EXPECT_TRUE(near.additive);
    // The indices count from the start of the effect's own vertices, not from a buffer shared by
    // all effects.
    for (const std::uint32_t index : near.indices) {
        EXPECT_LT(index, near.vertices.size());
    }
}

TEST_F(RenderSceneTest, LinesHoldingOneSharedMaterialFadeTogether) {
    LoadLook();
    auto shared = std::make_shared<engine::Material>();
    shared->texture = "Arrow";
    for (const float z : {10.0f, 20.0f}) {
        auto& line = world().CreateObject("Line").AddComponent<engine::LineRenderer>();
        line.SetPositions({{0, 0, z}, {0, 0, z + 2}});
        // A different value from the shared one, so the check of 0.25 fails if a line still reads
        // its own material.
        line.material.SetFloat("_Alpha", 1.0f);  // its own material no longer counts
        line.sharedMaterial = shared;
    }
    // Changed after both lines took hold of the material: they keep a pointer to it and not a
    // copy, so one write fades them together.
    shared->SetFloat("_Alpha", 0.25f);
    Step();

    const engine::RenderFrame& frame = world().System<engine::RenderScene>().Collect();
    ASSERT_EQ(frame.effects.size(), 2u);
    for (const engine::DrawEffect& effect : frame.effects) {
        EXPECT_FLOAT_EQ(effect.tint.w, 0.25f);
        EXPECT_EQ(effect.texture, engine::BuiltinTexture("Arrow"));
    }
}

// RenderScene has to look beyond the active scene: a kept object outlives the scene it came from
// and would vanish from the picture if only the active scene's objects were collected.
TEST_F(RenderSceneTest, ObjectsKeptAcrossLoadsAreStillDrawn) {
    LoadLook();
    engine::GameObject& hero = *scene->FindPath("Hero");
    hero.AddComponent<engine::LineRenderer>().SetPositions({{0, 0, 3}, {0, 0, 6}});
    // Marked before the next load is asked for, as the old scene takes its unmarked objects with
    // it when it goes.
    world().Scenes().DontDestroyOnLoad(hero);
    // The new scene has nothing but a camera, so whatever red part or line turns up in the frame
    // must belong to the kept hero.
    data.Write("content/scenes/Next.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -5],
         "components": [{"type": "Camera"}]}]})");
    world().Scenes().LoadScene("Next");
    Step();
    ASSERT_EQ(world().Scenes().GetSceneByName("Look"), nullptr) << "the first scene is gone";
    const engine::RenderFrame& frame = world().System<engine::RenderScene>().Collect();
    EXPECT_FALSE(ItemsOfColor(frame, Color(1, 0, 0, 1)).empty()) << "the kept humanoid";
    EXPECT_EQ(frame.effects.size(), 1u) << "its line";
}

TEST(Textures, EveryBuiltinNameHasAPictureSurfacesAndIllustrationsAreOpaqueShapesHaveClearCorners) {
    ASSERT_FALSE(engine::BuiltinTextureNames().empty());
    for (const std::string_view name : engine::BuiltinTextureNames()) {
        const engine::Bitmap* picture = engine::BuiltinTexture(name);
        ASSERT_NE(picture, nullptr) << name;
        ASSERT_FALSE(picture->empty()) << name;
        // Four bytes a pixel; the checks below index the bytes on that assumption, hence the
        // assert.
        ASSERT_EQ(picture->rgba.size(), static_cast<size_t>(picture->width * picture->height * 4));
        // Every picture has a pattern: not one colour all over.
        bool varies = false;
        // Compares each byte with the same channel of the first pixel, as i % 4 picks red, green,
        // blue or alpha. It starts at 4 to skip that pixel itself and stops at the first
        // difference.
        for (size_t i = 4; i < picture->rgba.size() && !varies; ++i) {
            varies = picture->rgba[i] != picture->rgba[i % 4];
        }
        EXPECT_TRUE(varies) << name;
        // Surfaces are listed by name and illustrations go by prefix; any other name counts as a
        // shape. A new surface texture has to be added here, or its opaque corner fails the test.
        const bool surface = name == "Checker" || name == "Tiles" || name == "Bricks" ||
                             name == "Wood" || name == "Grass" || name == "Gravel" ||
                             name == "Fabric";
        const bool illustration = name.starts_with("Story ") || name.starts_with("Level ");
        const float cornerAlpha = picture->At(0, 0).w;
        // The condition is the whole "surface or illustration", as the question mark binds more
        // loosely. Comparing exactly is fine, since alpha bytes 0 and 255 read back as 0 and 1.
        EXPECT_EQ(cornerAlpha, surface || illustration ? 1.0f : 0.0f) << name;
    }
    EXPECT_EQ(engine::BuiltinTexture("Marble"), nullptr);
    EXPECT_EQ(engine::BuiltinTexture(""), nullptr);
}

TEST_F(RenderSceneTest, WithoutACameraTheFrameHasOnlySky) {
    world().CreateScene("Empty");
    world().CreateObject("Box").AddComponent<engine::MeshRenderer>();
    Step();
    const engine::RenderFrame& frame = world().System<engine::RenderScene>().Collect();
    EXPECT_FALSE(frame.hasCamera);
    // The box is collected all the same; hasCamera is what tells the renderer that there is no
    // view to draw it in.
    EXPECT_EQ(frame.items.size(), 1u);
}

}  // namespace

// A lamp counts when the ball of its range touches the view, not only when the lamp itself is in
// it. Behind, at z -12 with range 3, reaches to z -9 and stays behind the camera at -5; Behind
// Reaching In, at z -7, reaches to -4 and so lights something in view.
TEST_F(RenderSceneTest, LampsThatReachIntoTheViewLightTheFrameTheNearestFirst) {
    // The camera stands at z -5 looking along +Z.
    data.Write("content/scenes/Lamps.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -5],
         "components": [{"type": "Camera"}]},
        {"name": "Far", "position": [0, 1, 20], "components": [{"type": "PointLight"}]},
        {"name": "Near", "position": [0, 1, 1], "components": [
            {"type": "PointLight", "color": [1, 0.5, 0, 1], "intensity": 2, "range": 3}]},
        {"name": "Behind", "position": [0, 2, -12], "components": [
            {"type": "PointLight", "range": 3}]},
        {"name": "Behind Reaching In", "position": [0, 2, -7], "components": [
            {"type": "PointLight", "range": 3}]},
        {"name": "Far Right", "position": [60, 1, 5], "components": [
            {"type": "PointLight", "range": 2}]},
        {"name": "Dark", "position": [0, 1, 2], "components": [
            {"type": "PointLight", "intensity": 0}]},
        {"name": "Switched Off", "active": false, "position": [0, 1, 2], "components": [
            {"type": "PointLight"}]},
        {"name": "Middle", "position": [1, 1, 5], "components": [{"type": "PointLight"}]},
        {"name": "Further", "position": [-1, 1, 10], "components": [{"type": "PointLight"}]}
    ]})");
    MakeWorld(data.path() / "content");
    world().Scenes().LoadScene("Lamps");
    Step();
    const engine::RenderFrame& frame = world().System<engine::RenderScene>().Collect();

    // Out of the view: the lamp behind the camera and the one far to the right; the dark and the
    // switched-off ones light nothing. The five left, nearest the camera first.
    const std::vector<Vec3> expected = {{0, 2, -7}, {0, 1, 1}, {1, 1, 5}, {-1, 1, 10}, {0, 1, 20}};
    // The distances from the camera are 2, about 6.1, 10.1, 15.1 and 25.0. The file lists the
    // lamps in another order, so this one has to come from sorting.
    ASSERT_EQ(frame.pointLights.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(Near(frame.pointLights[i].position, expected[i])) << i;
    }
    // (1, 0.5, 0) times the intensity 2; index 1 is the lamp named Near.
    EXPECT_TRUE(Near(frame.pointLights[1].color, Vec3(2, 1, 0))) << "colour times intensity";
    EXPECT_FLOAT_EQ(frame.pointLights[1].range, 3.0f);

    scene = world().Scenes().ActiveScene();
    // Takes effect at the next Collect without a step, leaving four lamps with the rest in the
    // same order.
    scene->FindPath("Behind Reaching In")->SetActive(false);
    const engine::RenderFrame& next = world().System<engine::RenderScene>().Collect();
    ASSERT_EQ(next.pointLights.size(), 4u);
    EXPECT_TRUE(Near(next.pointLights.front().position, Vec3(0, 1, 1))) << "the near one moves up";
}

// A room is a box that keeps the lamps inside it to itself. The test covers one valid room, one
// with no height, a lamp inside and a lamp outside.
TEST_F(RenderSceneTest, LampRoomsKeepTheirLampsAndABrokenOneIsReportedWhereItIs) {
    data.Write("content/scenes/Rooms.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -5],
         "components": [{"type": "Camera"}]},
        {"name": "House", "position": [10, 0, 0], "children": [
            {"name": "Hall", "components": [
                {"type": "LampRoom", "center": [0, 1, 0], "size": [4, 3, 4]}]},
            {"name": "Broken", "components": [{"type": "LampRoom", "size": [4, 0, 4]}]},
            {"name": "Hall Lamp", "position": [0, 1, 1], "components": [{"type": "PointLight"}]}
        ]},
        {"name": "Garden Lamp", "position": [0, 1, 0], "components": [{"type": "PointLight"}]}
    ]})");
    MakeWorld(data.path() / "content");
    world().Scenes().LoadScene("Rooms");
    Step();
    const engine::RenderFrame& frame = world().System<engine::RenderScene>().Collect();

    // The hall where its parent places it; the broken room keeps nothing in.
    ASSERT_EQ(frame.lampRooms.size(), 1u);
    // The parent at x 10 puts the centre at (10, 1, 0); half the size is (2, 1.5, 2), which gives
    // the corners (8, -0.5, -2) and (12, 2.5, 2).
    EXPECT_TRUE(Near(frame.lampRooms[0].min, Vec3(8, -0.5f, -2)));
    EXPECT_TRUE(Near(frame.lampRooms[0].max, Vec3(12, 2.5f, 2)));
    ASSERT_EQ(frame.pointLights.size(), 2u);
    for (const engine::DrawPointLight& lamp : frame.pointLights) {
        // room is an index into lampRooms, with -1 for a lamp in no room. The hall lamp ends up at
        // x 10 and gets room 0, the garden lamp is at x 0; the 5 merely tells the two apart,
        // whatever order they come in.
        EXPECT_EQ(lamp.room, lamp.position.x > 5.0f ? 0 : -1) << lamp.position.x;
    }
    // The size has a height of 0, which encloses nothing. The room is dropped with an error that
    // gives the object's path through its parent, while the rest of the scene loads as usual.
    EXPECT_TRUE(log->Contains("Scene 'Rooms', object 'House/Broken': a LampRoom needs a size",
                              engine::LogLevel::Error))
        << log->Texts().size();
}
