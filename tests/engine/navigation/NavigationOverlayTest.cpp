/*
 * Tests the round map overlay on three levels: the bare projection from world to map coordinates,
 * the rule that a world has one overlay, and the shapes the overlay adds to the UI draw list. The
 * fixture hangs each map under one shared canvas; a test then sets player, target and camera,
 * steps the world and looks through the list that Draw returns. No pixels are compared, so shapes
 * are told apart by their kind, their place in the list and their clip rectangle.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/cameras/Camera.h"
#include "engine/navigation/NavigationOverlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/navigation/NavigationTest.h"

namespace {

using engine::MapPoint;
using engine::UiDrawItem;
using engine::Vec2;
using engine::Vec3;

// The scale is 100 px / 25 m = 4 px per metre, with world x going to map x and world z to map y.
// So 5 m east gives 20 px, and 22.5 m north gives exactly 90 px, which is not yet pinned.
TEST(NavigationOverlayMap, ProjectsNorthUpAndPinsFarPointsToTheRim) {
    struct Case {
        Vec3 world;
        Vec2 expected;
        bool pinned;
    };
    // Centre (10, 0, 10), 25 m to a 100 px rim, pinned beyond 90 px; heights do not count.
    const Vec3 centre(10.0f, 0.0f, 10.0f);
    for (const Case& c : {
             Case{{10, 0, 10}, {0, 0}, false}, Case{{15, 3, 10}, {20, 0}, false},  // east is right
             Case{{10, -2, 5}, {0, -20}, false},                                   // south is down
             Case{{10, 0, 32.5f}, {0, 90}, false},         // exactly on the rim stays
             Case{{10, 0, -15}, {0, -90}, true},           // 100 px south, pulled in to 90
             Case{{110, 0, 110}, {63.64f, 63.64f}, true},  // keeps its direction
         }) {
        // In the last case the offset of (100, 100) m would be (400, 400) px. It is shortened to a
        // length of 90 along the same diagonal, and 90 / sqrt(2) = 63.64 on each axis.
        const MapPoint point = engine::ProjectToMap(centre, c.world, 25.0f, 100.0f, 90.0f);
        EXPECT_NEAR(point.position.x, c.expected.x, 0.01f) << c.world.x << "," << c.world.z;
        EXPECT_NEAR(point.position.y, c.expected.y, 0.01f) << c.world.x << "," << c.world.z;
        EXPECT_EQ(point.pinned, c.pinned) << c.world.x << "," << c.world.z;
    }
}

/// A HUD with the map, 200 px square at the bottom left, over a floor with a closed room.
class NavigationOverlayTest : public navigation_testing::NavigationTest {
protected:
    // Can be called several times in one test: all overlays share the canvas, which stays when an
    // overlay's own object is destroyed. Callers step the world before they expect the overlay to
    // be the instance.
    engine::NavigationOverlay& MakeOverlay(const std::string& name) {
        if (canvas == nullptr) {
            canvas = &world().CreateObject("HUD");
            canvas->AddComponent<engine::Canvas>();
        }
        engine::GameObject& object = world().CreateObject(name);
        object.transform().SetParent(&canvas->transform(), false);
        auto& rect = object.AddComponent<engine::RectTransform>();
        // With anchors, pivot and position all at the parent's lower left corner, the size alone
        // gives the rectangle (0, 0) to (200, 200). The tests below count on that and on its
        // centre (100, 100).
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.pivot = {0, 0};
        rect.anchoredPosition = {0, 0};
        rect.sizeDelta = {200, 200};
        return object.AddComponent<engine::NavigationOverlay>();
    }
    std::vector<UiDrawItem> Draw() {
        return engine::BuildUiDrawList(world(), {1280, 720}, nullptr, nullptr);
    }
    // Keeps the list's order, which the tests use to pick the last triangle or the second circle.
    // The pointers refer into `items`, so that vector must outlive the result and must not be
    // changed meanwhile.
    static std::vector<const UiDrawItem*> Of(const std::vector<UiDrawItem>& items,
                                             UiDrawItem::Shape shape) {
        std::vector<const UiDrawItem*> found;
        for (const UiDrawItem& item : items) {
            if (item.shape == shape) {
                found.push_back(&item);
            }
        }
        return found;
    }
    // Null until the first MakeOverlay. GoogleTest builds a new fixture for each test, so no
    // canvas carries over.
    engine::GameObject* canvas = nullptr;
};

TEST_F(NavigationOverlayTest, OneOverlayPerWorldAndASecondIsRefusedWithAWarning) {
    engine::NavigationOverlay& first = MakeOverlay("Map");
    Step();
    EXPECT_EQ(engine::NavigationOverlay::Instance(), &first);
    engine::NavigationOverlay& second = MakeOverlay("Other Map");
    // Gives the refused overlay someone to track. Without a player it would have nothing to show
    // anyway, and the empty draw list below would prove nothing.
    second.player = &world().CreateObject("Player").transform();
    Step();
    EXPECT_EQ(engine::NavigationOverlay::Instance(), &first);
    EXPECT_FALSE(second.enabled());
    EXPECT_TRUE(log->Contains("A second NavigationOverlay on 'Other Map' is refused",
                              engine::LogLevel::Warning));
    EXPECT_TRUE(Draw().empty()) << "the refused one draws nothing, the first tracks no one";

    world().Destroy(first.gameObject());
    Step();
    EXPECT_EQ(engine::NavigationOverlay::Instance(), nullptr);
    engine::NavigationOverlay& third = MakeOverlay("New Map");
    Step();
    EXPECT_EQ(engine::NavigationOverlay::Instance(), &third) << "a gone instance is replaced";
}

TEST_F(NavigationOverlayTest, DrawsGroundArrowHeadingAndThePinnedTargetAroundThePlayer) {
    // Floor and walls must exist before BuildNow, which builds the mesh from what the world holds
    // at that moment.
    Floor();
    ClosedRoom();
    BuildNow();
    engine::NavigationOverlay& map = MakeOverlay("Map");
    engine::GameObject& player = world().CreateObject("Player");
    player.transform().SetRotation(engine::Euler({0, 90, 0}));  // facing east
    engine::GameObject& goal = world().CreateObject("Goal");
    goal.transform().SetPosition({100, 0, 0});  // far east, off the 25 m map
    engine::GameObject& view = world().CreateObject("Camera");
    view.transform().SetPosition({0, 1.7f, -5});  // looking north
    map.SetPlayer(&player.transform());
    map.SetTarget(&goal.transform());
    map.SetCamera(&view.AddComponent<engine::Camera>());
    Step();

    const std::vector<UiDrawItem> items = Draw();
    const Vec2 centre(100, 100);
    const auto triangles = Of(items, UiDrawItem::Shape::Triangle);
    // The floor reaches past the map everywhere: the ground covers the map's centre.
    const bool centreOnGround = std::any_of(triangles.begin(), triangles.end(), [&](auto* t) {
        const Vec2 a = t->points[0], b = t->points[1], c = t->points[2];
        auto side = [](Vec2 p, Vec2 q, Vec2 r) {
            return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        };
        // Each value is twice the signed area of the centre with one edge. The centre is inside
        // when all three share a sign; both signs are accepted because the winding is not fixed,
        // and zero counts an edge as inside.
        const float d1 = side(a, b, centre), d2 = side(b, c, centre), d3 = side(c, a, centre);
        return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
    });
    EXPECT_TRUE(centreOnGround);
    // Guards the accesses from the back of the list below: one triangle at least for the ground,
    // then the heading wedge, then the arrow.
    ASSERT_GE(triangles.size(), 3u);
    for (const UiDrawItem* t : triangles) {
        // A rectangle without width marks a triangle that is not clipped, so there is nothing to
        // compare for it.
        if (t->rect.max.x > t->rect.min.x) {
            EXPECT_EQ(t->rect.min, Vec2(0, 0)) << "ground and marks are cut to the map's disc";
            EXPECT_EQ(t->rect.max, Vec2(200, 200));
        }
    }
    // The last triangle is the player's arrow, its tip east of the centre.
    const UiDrawItem& arrow = *triangles.back();
    // The first point is the tip. Unturned it would point north; the yaw of 90 degrees moves it to
    // the right and leaves its height at the centre's.
    EXPECT_GT(arrow.points[0].x, centre.x + 5.0f);
    EXPECT_NEAR(arrow.points[0].y, centre.y, 0.01f);
    // The heading wedge opens northwards from the centre.
    const UiDrawItem& wedge = *triangles[triangles.size() - 2];
    // The wedge follows the camera, not the player: the camera was never turned and looks north
    // while the player faces east.
    EXPECT_EQ(wedge.points[0], centre);
    EXPECT_GT(wedge.points[1].y, centre.y + 50.0f);
    EXPECT_GT(wedge.points[2].y, centre.y + 50.0f);
    // The target sits on the rim, due east.
    const auto discs = Of(items, UiDrawItem::Shape::Circle);
    ASSERT_EQ(discs.size(), 2u) << "backdrop and target";
    const Vec2 target = (discs[1]->rect.min + discs[1]->rect.max) * 0.5f;
    // Half the disc's width. The disc is pulled in by its own radius, so its outer edge touches
    // the map's edge at x = 200.
    const float marker = 0.5f * (discs[1]->rect.max.x - discs[1]->rect.min.x);
    EXPECT_NEAR(target.x, 200.0f - marker, 0.01f);
    EXPECT_NEAR(target.y, centre.y, 0.01f);
}

TEST_F(NavigationOverlayTest, MarksTheTargetOnScreenOnlyWhileTheCameraSeesIt) {
    engine::NavigationOverlay& map = MakeOverlay("Map");
    engine::GameObject& player = world().CreateObject("Player");
    engine::GameObject& goal = world().CreateObject("Goal");
    engine::GameObject& view = world().CreateObject("Camera");
    view.transform().SetPosition({0, 1.7f, -5});
    auto& camera = view.AddComponent<engine::Camera>();
    map.SetPlayer(&player.transform());
    map.SetTarget(&goal.transform());
    Step();
    EXPECT_FALSE(map.TargetIndicator({1280, 720})) << "no camera set";
    map.SetCamera(&camera);

    struct Case {
        Vec3 at;
        bool seen;
    };
    // Seen from z = -5, the first goal is 15 m straight ahead at eye height, the second is behind
    // the camera, and the third is 80 m aside but only 6 m ahead, far outside the view.
    for (const Case& c :
         {Case{{0, 1.7f, 10}, true}, Case{{0, 0, -20}, false}, Case{{80, 0, 1}, false}}) {
        // No Step follows the move: both the indicator and the draw list are expected to use the
        // goal's position at the time of the call.
        goal.transform().SetPosition(c.at);
        const auto indicator = map.TargetIndicator({1280, 720});
        EXPECT_EQ(indicator.has_value(), c.seen) << c.at.x << "," << c.at.z;
        const std::vector<UiDrawItem> items = Draw();
        const auto triangles = Of(items, UiDrawItem::Shape::Triangle);
        const bool drawn = std::any_of(triangles.begin(), triangles.end(), [](auto* t) {
            return t->rect.max.x <= t->rect.min.x;  // the one triangle not cut to the map
        });
        EXPECT_EQ(drawn, c.seen) << c.at.x << "," << c.at.z;
        if (indicator) {
            EXPECT_NEAR(indicator->x, 640.0f, 0.5f) << "straight ahead: the screen's middle";
            EXPECT_NEAR(indicator->y, 360.0f, 0.5f);
        }
    }
    // A HUD drawn at another size than the camera's screen places the marker in proportion.
    goal.transform().SetPosition({0, 1.7f, 10});
    // Half the size in both directions halves the result, so the middle at 640 becomes 320.
    const auto half = map.TargetIndicator({640, 360});
    ASSERT_TRUE(half);
    EXPECT_NEAR(half->x, 320.0f, 0.5f);
}

}  // namespace
