/*
 * Draws worlds through the OpenGL renderer in a hidden window, reads the pixels back and checks
 * them by colour and by difference. A test steps its world, collects a frame from RenderScene or
 * makes an empty one, renders it, draws the HUD's list over it where it needs one, and only then
 * reads the picture. Screen positions count y from the bottom while bitmap rows count from the
 * top, which is why rows are turned over with height - 1 - y. Most HUD checks compare the same
 * frame with and without the HUD, so that the scene behind it cancels out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/animation/ProceduralHumanoid.h"
#include "engine/cameras/Camera.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PaintSurface.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "game/core/UIManager.h"
#include "tests/engine/render/gl/HiddenGlWindow.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;

/// The share of each channel in a colour's brightness: the hue and saturation, without the
/// shading.
engine::Vec3 Chroma(const Color& c) {
    const float sum = c.x + c.y + c.z;
    // Black has no shares to give, so it counts as an even grey and nothing is divided by zero.
    // For example (0.9, 0.1, 0.1) sums to 1.1 and gives about (0.82, 0.09, 0.09), and the same red
    // at half the brightness gives the same.
    return sum <= 0.0f ? engine::Vec3(1.0f / 3.0f) : engine::Vec3(c) / sum;
}

/// Pixels within `radius` of (x, y) (from the top left) whose chroma is that of `color`.
int CountNear(const engine::Bitmap& image, int x, int y, int radius, const Color& color) {
    int count = 0;
    const engine::Vec3 want = Chroma(color);
    // The window is a square, cut off at the picture's edges: a radius of 12 looks at up to 25 x
    // 25 = 625 pixels.
    for (int py = std::max(0, y - radius); py <= std::min(image.height - 1, y + radius); ++py) {
        for (int px = std::max(0, x - radius); px <= std::min(image.width - 1, x + radius); ++px) {
            if (engine::Distance(Chroma(image.At(px, py)), want) < 0.06f) {
                ++count;
            }
        }
    }
    return count;
}

/// Pixels inside `rect` (screen pixels from the bottom-left) where the two pictures differ by
/// more than a few levels in some channel.
int CountChanged(const engine::Bitmap& a, const engine::Bitmap& b,
                 const engine::RectTransform::Rect& rect) {
    int count = 0;
    // The edges are truncated to whole pixels and the far ones left out. Unlike CountNear this
    // does not clamp, so the rectangle has to lie inside both pictures, which have to be of one
    // size.
    for (int sy = static_cast<int>(rect.min.y); sy < static_cast<int>(rect.max.y); ++sy) {
        for (int sx = static_cast<int>(rect.min.x); sx < static_cast<int>(rect.max.x); ++sx) {
            const int y = a.height - 1 - sy;
            const engine::Vec3 d = glm::abs(engine::Vec3(a.At(sx, y)) - engine::Vec3(b.At(sx, y)));
            if (std::max({d.x, d.y, d.z}) > 4.0f / 255.0f) {
                ++count;
            }
        }
    }
    return count;
}

class GameplayRender : public testing_support::WorldTest {
protected:
    void SetUp() override {
        auto gl = testing_support::OpenHiddenGlRenderer();
        window = std::move(gl.window);
        renderer = std::move(gl.renderer);
    }

    // Members are destroyed in reverse order, so the renderer goes before the window it was opened
    // with.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
};

TEST_F(GameplayRender, ShowsTheGroundAndThePlayerWhereTheCameraPutsThem) {
    world().Scenes().LoadScene("Game Play");
    Step(30);
    // With the scene drawn at half the resolution and stretched over the frame (first, so that
    // nothing drawn earlier can stand in for it), then at full resolution; into the offscreen
    // target, then straight into the window's buffers.
    struct Way {
        bool window;
        float scale;
    };
    for (const Way way : {Way{false, 0.5f}, Way{false, 1.0f}, Way{true, 1.0f}, Way{true, 0.5f}}) {
        SCOPED_TRACE(std::string(way.window ? "window" : "offscreen") + ", resolution scale " +
                     std::to_string(way.scale));
        // One renderer serves all four passes and keeps these settings, so each pass sets both.
        renderer->DrawToWindow(way.window);
        renderer->SetResolutionScale(way.scale);
        // The world is not stepped between the passes, so all four draw the same moment.
        const engine::RenderFrame& frame = world().System<engine::RenderScene>().Collect();
        renderer->Render(frame);
        const engine::Bitmap image = renderer->ReadPixels();
        ASSERT_EQ(image.width, 1280);
        ASSERT_EQ(image.height, 720);

        // Not blank: the brightness varies across the picture.
        double sum = 0.0;
        double squares = 0.0;
        const int samples = image.width * image.height;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const double luma = engine::Dot(engine::Vec3(image.At(x, y)), {0.3f, 0.59f, 0.11f});
                sum += luma;
                squares += luma * luma;
            }
        }
        const double mean = sum / samples;
        // The mean of the squares less the square of the mean is the variance. A picture half at
        // 0.4 and half at 0.5 has 0.205 - 0.2025 = 0.0025 and passes; one of a single brightness
        // has 0.
        EXPECT_GT(squares / samples - mean * mean, 0.001) << "the picture is flat";
        EXPECT_GT(mean, 0.1) << "the picture is dark";

        // The colour of the player's top where the camera projects the middle of its body.
        engine::Scene& scene = *world().Scenes().GetSceneByName("Game Play");
        const engine::GameObject& model = *scene.FindPath("Player/Model");
        const Color top = model.GetComponent<engine::ProceduralHumanoid>()->topColor;
        // A top colour with zero alpha means none is set, and the body then shows its material's
        // colour.
        const Color playerColor =
            top.w > 0.0f ? top : model.GetComponent<engine::MeshRenderer>()->material.color;
        const engine::Vec3 chest = model.transform().position() + engine::Vec3(0, 1.1f, 0);
        const engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(chest);
        ASSERT_GT(screen.z, 0.0f) << "the player is behind the camera";
        const int x = static_cast<int>(std::lround(screen.x));
        // Projected y counts from the bottom: a chest at y = 300 lies in row 720 - 1 - 300 = 419.
        const int y = image.height - 1 - static_cast<int>(std::lround(screen.y));
        ASSERT_TRUE(x >= 0 && x < image.width && y >= 0 && y < image.height)
            << "the player is off screen at " << x << ", " << y;
        EXPECT_GT(CountNear(image, x, y, 12, playerColor), 40);
        // The corners (ground or sky) are not of that colour, so the check above can tell.
        EXPECT_EQ(CountNear(image, 12, 12, 12, playerColor), 0);
        // With a radius of 12, a centre 13 short of the size reaches exactly to the last column
        // and row: 1267 + 12 = 1279.
        EXPECT_EQ(CountNear(image, image.width - 13, image.height - 13, 12, playerColor), 0);
        // Above the horizon, the sky: light and blue.
        const Color sky = image.At(image.width / 2, 4);
        EXPECT_GT(sky.z, sky.x) << "blue";
        EXPECT_GT(sky.z, 0.5f) << "light";
    }
}

TEST_F(GameplayRender, RadialFillShowsItsShareOfATurnClockwiseFromTheTop) {
    engine::GameObject& canvas = world().CreateObject("HUD");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& dial = world().CreateObject("Dial");
    dial.transform().SetParent(&canvas.transform(), false);
    auto& rect = dial.AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the dial over its parent, so its
    // centre is the screen's, (640, 360).
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    for (const char* sprite : {"", "Checker"}) {
        SCOPED_TRACE(std::string("sprite '") + sprite + "'");
        auto& image = dial.AddComponent<engine::Image>();
        image.sprite = sprite;
        image.filled = true;
        image.fillMethod = engine::Image::FillMethod::Radial360;
        image.SetFillAmount(0.25f);
        engine::RenderFrame empty;  // a black sky behind the dial
        empty.size = {1280, 720};
        empty.skyTop = empty.skyHorizon = {0, 0, 0, 1};
        renderer->Render(empty);
        renderer->RenderUi(engine::BuildUiDrawList(world(), {1280, 720}, nullptr, nullptr),
                           {1280, 720});
        const engine::Bitmap picture = renderer->ReadPixels();
        // Rows count from the top here, so a small y is high on the screen. The sky is black, so a
        // bright red channel can come only from the dial.
        auto bright = [&](int x, int y) { return picture.At(x, y).x > 0.5f; };
        // A quarter turn from the top: the top-right quarter of the screen, nothing else.
        EXPECT_TRUE(bright(1100, 100)) << "top right";
        // This point is 60 pixels right of the centre and 60 above it, 45 degrees into the turn
        // and so within the first 90. The one at (1100, 600) lies at about 118 degrees, past the
        // end of the fill.
        EXPECT_TRUE(bright(700, 300)) << "just right of the centre, above it";
        EXPECT_FALSE(bright(200, 100)) << "top left";
        EXPECT_FALSE(bright(1100, 600)) << "bottom right";
        EXPECT_FALSE(bright(200, 600)) << "bottom left";
        // The next pass adds an Image of its own to the same object, so this one is destroyed and
        // the world stepped first.
        world().Destroy(image);
        Step();
    }
}

TEST_F(GameplayRender, PaintedPictureShowsEachChangeOfItsPixels) {
    engine::GameObject& canvas = world().CreateObject("HUD");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& board = world().CreateObject("Apple");
    // The object stays inactive until its components are added and the picture and brush are set,
    // so that they are in place when it is switched on.
    board.SetActive(false);
    board.transform().SetParent(&canvas.transform(), false);
    auto& rect = board.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    board.AddComponent<engine::Image>();
    auto& surface = board.AddComponent<engine::PaintSurface>();
    surface.picture = "Colouring Apple";
    surface.brushColor = {1.0f, 0.0f, 0.0f, 1.0f};
    board.SetActive(true);
    Step();
    // Renders anew on every call, so it shows the surface's pixels as they are at that moment,
    // with no step of the world in between.
    auto centre = [&] {
        engine::RenderFrame empty;
        empty.size = {1280, 720};
        renderer->Render(empty);
        renderer->RenderUi(engine::BuildUiDrawList(world(), {1280, 720}, nullptr, nullptr),
                           {1280, 720});
        return renderer->ReadPixels().At(640, 360);
    };
    // Green tells the two states apart: it is full in white and absent from the red brush, while
    // red is full in both.
    EXPECT_GT(centre().y, 0.9f) << "white before it is painted";
    auto& pointers = world().System<engine::PointerInput>();
    // The stroke runs level from x = 600 to 680 and passes over the pixel that is read, at 640.
    // Row 360 is the middle from either edge, give or take one.
    pointers.PointerDown(1, {600, 360});
    pointers.PointerDrag(1, {680, 360});
    pointers.PointerUp(1, {680, 360});
    const Color painted = centre();
    EXPECT_GT(painted.x, 0.9f);
    EXPECT_LT(painted.y, 0.1f) << "red where the drag went";
    surface.Clear();
    EXPECT_GT(centre().y, 0.9f) << "white again once cleared";
}

class GameplayHudRender : public GameplayRender {
protected:
    /// The frame as it is now, without the HUD and with it (drawn with `fonts` or without text).
    std::pair<engine::Bitmap, engine::Bitmap> Pictures(bool fonts = true) {
        // The HUD is drawn over the very frame that was just read back, without a step between, so
        // the two pictures differ only where the HUD left a mark.
        renderer->Render(world().System<engine::RenderScene>().Collect());
        engine::Bitmap scene = renderer->ReadPixels();
        const engine::Vec2 screen = world().System<engine::Screen>().Size();
        renderer->RenderUi(engine::BuildUiDrawList(world(), screen, fonts ? regular.get() : nullptr,
                                                   fonts ? bold.get() : nullptr),
                           screen);
        return {std::move(scene), renderer->ReadPixels()};
    }

    /// Loads the gameplay scene and runs until its environment is in and the view has cleared
    /// of the fade that opens it (a 1 s hold, then 1 s).
    void OpenGamePlay() {
        world().Scenes().LoadScene("Game Play");
        Step(70 + 130);
    }

    engine::RectTransform::Rect ScreenRect(const std::string& path) {
        engine::Scene& scene = *world().Scenes().GetSceneByName("Game Play");
        // Needs the scene loaded and an object with a RectTransform at `path`. The result is in
        // screen pixels from the bottom left, as CountChanged takes it.
        return scene.FindPath(path)->GetComponent<engine::RectTransform>()->ScreenRect(
            world().System<engine::Screen>().Size());
    }
    engine::RectTransform::Rect JoystickRect() { return ScreenRect("HUD/Controls/Joystick"); }

    std::shared_ptr<engine::Font> regular = engine::Font::Load(engine::Font::DefaultPath(false));
    std::shared_ptr<engine::Font> bold = engine::Font::Load(engine::Font::DefaultPath(true));
};

TEST_F(GameplayHudRender, DrawsTheJoystickOnceTheControlsHaveFadedIn) {
    OpenGamePlay();
    const engine::RectTransform::Rect stick = JoystickRect();
    const float area = (stick.max.x - stick.min.x) * (stick.max.y - stick.min.y);
    // The thresholds below are shares of this area, so a rectangle collapsed to nothing would make
    // them meaningless.
    ASSERT_GT(area, 100.0f);
    const auto [scene, hud] = Pictures();
    // The disc covers pi/4 of its square; most of that must change.
    EXPECT_GT(CountChanged(scene, hud, stick), static_cast<int>(area * 0.6f));
    // Outside the square, to its right along the bottom, the joystick leaves the scene alone.
    const engine::Vec2 size = stick.max - stick.min;
    // The gap of 4 pixels keeps the disc's smoothed rim out of the strip.
    const engine::RectTransform::Rect right{{stick.max.x + 4.0f, stick.min.y},
                                            {stick.max.x + 4.0f + size.x * 0.25f, stick.max.y}};
    EXPECT_EQ(CountChanged(scene, hud, right), 0);
    // It is round: the square's corner is left alone too.
    const engine::RectTransform::Rect corner{stick.min, stick.min + size * 0.1f};
    // The patch's inner corner lies 0.4 of the side from the centre both ways, about 0.57 of the
    // side in a straight line, while the disc's radius is 0.5. The whole patch is therefore
    // outside the disc.
    EXPECT_EQ(CountChanged(scene, hud, corner), 0);
}

TEST_F(GameplayHudRender, WritesTheButtonsLabelsFromTheFontAtlas) {
    ASSERT_NE(regular, nullptr);
    OpenGamePlay();
    const engine::RectTransform::Rect jump = ScreenRect("HUD/Controls/Jump Button");
    // Both pictures hold the whole HUD at the same moment and differ in the text alone, so the
    // button's own face cancels out.
    const engine::Bitmap withText = Pictures(true).second;
    const engine::Bitmap withoutText = Pictures(false).second;
    // The label's strokes fill a share of its glyphs' quads: not none, and not solid blocks.
    float glyphArea = 0.0f;
    // Sums the quads of the glyphs whose centres lie within the button, which leaves out the other
    // labels on the screen.
    for (const engine::UiDrawItem& item : engine::BuildUiDrawList(
             world(), world().System<engine::Screen>().Size(), regular.get(), bold.get())) {
        const engine::Vec2 centre = (item.rect.min + item.rect.max) * 0.5f;
        if (item.shape == engine::UiDrawItem::Shape::Glyph &&
            glm::all(glm::greaterThan(centre, jump.min)) &&
            glm::all(glm::lessThan(centre, jump.max))) {
            glyphArea += (item.rect.max.x - item.rect.min.x) * (item.rect.max.y - item.rect.min.y);
        }
    }
    ASSERT_GT(glyphArea, 100.0f) << "the Jump button has no label";
    const int changed = CountChanged(withText, withoutText, jump);
    // A quad includes the blank space around its strokes. With 600 pixels of quads, more than 90
    // and fewer than 510 have to change: none would mean missing text, nearly all would mean quads
    // filled solid.
    EXPECT_GT(changed, static_cast<int>(glyphArea * 0.15f));
    EXPECT_LT(changed, static_cast<int>(glyphArea * 0.85f));
}

TEST_F(GameplayHudRender, FocusFadesTheControlsOutOfThePicture) {
    OpenGamePlay();
    game::UIManager::Instance()->Focus(true);
    // Few enough steps to catch the fade under way, which shows that the controls do not vanish at
    // once.
    Step(12);
    const engine::RectTransform::Rect stick = JoystickRect();
    {
        const auto [scene, hud] = Pictures();
        EXPECT_GT(CountChanged(scene, hud, stick), 0) << "the controls are gone too early";
    }
    Step(60);
    // The scene is taken again because the world has moved on during the steps; comparing with the
    // earlier one would count that movement as HUD.
    const auto [scene, hud] = Pictures();
    EXPECT_EQ(CountChanged(scene, hud, stick), 0);
    // Compared exactly, so the fade has to land on zero and not merely come close to it.
    EXPECT_EQ(game::UIManager::Instance()->ControlsGroup->alpha, 0.0f);
}

TEST_F(GameplayHudRender, EscapePausesBehindThePausePanelAndEscapeAgainResumes) {
    OpenGamePlay();
    engine::GameObject& panel = *game::UIManager::Instance()->MissionPausePanel;
    auto& pointers = world().System<engine::PointerInput>();
    ASSERT_TRUE(pointers.PressShortcut("Cancel"));
    // Checked before any step: the pause takes hold within the key press itself.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(panel.activeSelf());
    Step();

    const auto [scene, hud] = Pictures();
    // The card in the middle, in its own colour.
    const engine::RectTransform::Rect card = ScreenRect("HUD/Pause/Card");
    // A point 15% across the card and 30% up from its bottom edge.
    const engine::Vec2 inside = card.min + (card.max - card.min) * engine::Vec2(0.15f, 0.3f);
    const Color cardColor =
        hud.At(static_cast<int>(inside.x), hud.height - 1 - static_cast<int>(inside.y));
    // The tolerance of 0.03 is about 8 levels of 255.
    EXPECT_NEAR(cardColor.x, 0.98f, 0.03f);
    EXPECT_NEAR(cardColor.z, 0.90f, 0.03f);
    // Around it the game shows through, darkened.
    const Color before = scene.At(20, hud.height / 2);
    const Color after = hud.At(20, hud.height / 2);
    // The same pixel near the left edge has to lose more than 30% of its green yet stay above
    // zero, so the shade over the game is neither missing nor opaque.
    EXPECT_LT(after.y, before.y * 0.7f);
    EXPECT_GT(after.y, 0.0f);

    // The same shortcut has two takers in turn: it opened the pause above, and with the panel up
    // it now resumes.
    ASSERT_TRUE(pointers.PressShortcut("Cancel")) << "the panel's Resume button takes it";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(GameplayHudRender, LoadingPanelCoversTheGameWithItsProgressBar) {
    OpenGamePlay();
    game::UIManager::Instance()->LoadScene("Game Play");
    // A single step, so that the panel is looked at while the load is still under way.
    Step();
    ASSERT_TRUE(game::UIManager::Instance()->Loading->activeSelf());
    const engine::Bitmap hud = Pictures().second;
    const Color corner = hud.At(10, 10);
    EXPECT_NEAR(corner.x, 0.12f, 0.02f);
    EXPECT_NEAR(corner.z, 0.22f, 0.02f);
    // The bar's track is drawn over the backdrop.
    const engine::RectTransform::Rect bar = ScreenRect("HUD/Loading/Bar");
    // Taken 30 pixels in from the bar's right end and halfway up its height.
    const Color track = hud.At(static_cast<int>(bar.max.x) - 30,
                               hud.height - 1 - static_cast<int>((bar.min.y + bar.max.y) * 0.5f));
    EXPECT_GT(engine::Distance(engine::Vec3(track), engine::Vec3(corner)), 0.03f);
}

TEST_F(GameplayRender, DrawsTheMeshOfAMeshFilterAndTheMeshThatReplacesIt) {
    engine::GameObject& view = world().CreateObject("Main Camera");
    view.SetTag("MainCamera");
    view.AddComponent<engine::Camera>();
    view.transform().SetPosition({0, 0, -5});
    engine::GameObject& statue = world().CreateObject("Statue");
    auto& filter = statue.AddComponent<engine::MeshFilter>();
    // The filter holds its mesh as const, so a mesh is changed by handing over another one, never
    // in place.
    filter.sharedMesh = std::make_shared<const engine::Mesh>(engine::Mesh::Box(engine::Vec3(2)));
    auto& look = statue.AddComponent<engine::MeshRenderer>();
    look.material.color = {0.9f, 0.1f, 0.1f, 1.0f};
    Step();
    // Counts the statue's red in the 17 x 17 = 289 pixels around the place where a world point is
    // projected. The parameter hides the fixture's world(), hence the this-> below.
    auto redAt = [&](engine::Vec3 world) {
        renderer->Render(this->world().System<engine::RenderScene>().Collect());
        const engine::Bitmap image = renderer->ReadPixels();
        const engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        return CountNear(image, static_cast<int>(std::lround(screen.x)),
                         image.height - 1 - static_cast<int>(std::lround(screen.y)), 8,
                         look.material.color);
    };
    auto redAtTheCentre = [&] { return redAt(engine::Vec3(0.0f)); };
    EXPECT_GT(redAtTheCentre(), 100);
    // Without a mesh nothing is drawn; then a new mesh, to the side, shows where it lies.
    look.mesh = "None";  // no built-in mesh to fall back on
    filter.sharedMesh.reset();
    // No step comes between the change and the draw, so Collect has to read the filter's mesh
    // afresh each time.
    EXPECT_EQ(redAtTheCentre(), 0);
    engine::Mesh aside = engine::Mesh::Box(engine::Vec3(2));
    // Moves the vertices and leaves the object at the origin, so red at x = 3 can come only from
    // the new mesh's own positions.
    for (engine::Vec3& p : aside.positions) {
        p.x += 3.0f;
    }
    filter.sharedMesh = std::make_shared<const engine::Mesh>(std::move(aside));
    EXPECT_EQ(redAtTheCentre(), 0);
    EXPECT_GT(redAt({3, 0, 0}), 100);
}

TEST_F(GameplayHudRender, DrawsTheRoundMapWithThePlayersArrowAndFadesItInFocus) {
    OpenGamePlay();
    const engine::RectTransform::Rect map = ScreenRect("HUD/Indicators/Map");
    const engine::Vec2 size = map.max - map.min;
    ASSERT_GT(size.x * size.y, 1000.0f);
    // Drawn without text, so that only shapes and pictures count as changes.
    const auto [scene, hud] = Pictures(false);
    // The disc covers pi/4 of its square; most of that must change, the square's corner not.
    EXPECT_GT(CountChanged(scene, hud, map), static_cast<int>(size.x * size.y * 0.6f));
    EXPECT_EQ(CountChanged(scene, hud, {map.min, map.min + size * 0.1f}), 0) << "it is round";
    const engine::Vec2 centre = (map.min + map.max) * 0.5f;
    // A radius of 4 looks at 9 x 9 = 81 pixels around the middle of the map, of which more than 10
    // have to be of the arrow's hue, whatever their brightness.
    EXPECT_GT(CountNear(hud, static_cast<int>(centre.x),
                        hud.height - 1 - static_cast<int>(centre.y), 4, {0.2f, 0.55f, 1.0f, 1.0f}),
              10)
        << "the player's blue arrow";

    game::UIManager::Instance()->Focus(true);
    Step(80);
    // A fresh pair, for the same reason as in the controls' fade: the scene behind the map has
    // moved on.
    const auto [sceneInFocus, hudInFocus] = Pictures(false);
    EXPECT_EQ(CountChanged(sceneInFocus, hudInFocus, map), 0) << "a HUD indicator, faded out";
}

}  // namespace
