#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/render/LampRoom.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/StaticScenery.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;
using engine::DrawItem;
using engine::Vec3;

/// A town of boxes under one parent: a row of houses near the origin, one far off, and beside
/// them a box with a rigid body and a glass one, which are never merged.
class StaticSceneryTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        town = &world().CreateObject("Town");
        for (int i = 0; i < 4; ++i) {
            houses.push_back(&Box("House " + std::to_string(i), {3.0f * i, 1.0f, 2.0f},
                                  {0.2f * i, 0.5f, 1.0f, 1.0f}, town));
        }
        houses.push_back(&Box("Far House", {120.0f, 1.0f, 0.0f}, {1, 1, 0, 1}, town));
        Box("Crate", {0, 3, 0}, {1, 0, 0, 1}).gameObject().AddComponent<engine::Rigidbody>();
        Box("Glass", {0, 5, 0}, {1, 1, 1, 0.5f}).material.transparent = true;
    }

    engine::MeshRenderer& Box(const std::string& name, Vec3 at, Color color,
                              engine::GameObject* parent = nullptr) {
        engine::GameObject& object = world().CreateObject(name);
        if (parent != nullptr) {
            object.transform().SetParent(&parent->transform());
        }
        object.transform().SetPosition(at);
        object.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.material.color = color;
        return renderer;
    }

    const engine::RenderFrame& Collect() { return world().System<engine::RenderScene>().Collect(); }
    const engine::StaticScenery& Scenery() {
        return world().System<engine::RenderScene>().Scenery();
    }

    /// The merged items of the frame.
    static std::vector<const DrawItem*> Merged(const engine::RenderFrame& frame) {
        std::vector<const DrawItem*> merged;
        for (const DrawItem& item : frame.items) {
            if (item.ownedMesh != nullptr && !item.ownedMesh->colors.empty()) {
                merged.push_back(&item);
            }
        }
        return merged;
    }

    /// True when the frame's merged meshes hold every corner of `renderer`'s box where it stands,
    /// in its colour.
    static bool HeldWhereItStands(const engine::RenderFrame& frame,
                                  const engine::MeshRenderer& renderer) {
        const engine::Mat4 model = renderer.MeshToWorld();
        for (const Vec3& corner : engine::Mesh::Builtin("Box")->positions) {
            const Vec3 want(model * engine::Vec4(corner, 1.0f));
            bool found = false;
            for (const DrawItem* item : Merged(frame)) {
                const engine::Mesh& mesh = *item->ownedMesh;
                for (std::size_t i = 0; i < mesh.positions.size() && !found; ++i) {
                    found = engine::Distance(mesh.positions[i], want) < 1e-4f &&
                            mesh.colors[i] == renderer.material.color;
                }
            }
            if (!found) {
                return false;
            }
        }
        return true;
    }

    static int MergedTriangles(const engine::RenderFrame& frame) {
        int triangles = 0;
        for (const DrawItem* item : Merged(frame)) {
            triangles += item->ownedMesh->triangleCount();
        }
        return triangles;
    }

    engine::GameObject* town = nullptr;
    std::vector<engine::MeshRenderer*> houses;
};

TEST_F(StaticSceneryTest, MergesEveryStaticBoxWhereItStandsInCellsCulledApart) {
    // A square wider than the largest merged mesh, in the town too.
    Box("Square", {4, -0.5f, 4}, {0.5f, 0.5f, 0.5f, 1}, town)
        .transform()
        .SetLocalScale({12.0f, 1.0f, 12.0f});
    // And a ball, drawn with fewer triangles when small, so never merged either.
    Box("Ball", {6, 1, 6}, {0, 1, 0, 1}, town).mesh = "Sphere";
    const engine::RenderFrame& frame = Collect();
    EXPECT_EQ(Scenery().MemberCount(), 5);
    const int boxTriangles = engine::Mesh::Builtin("Box")->triangleCount();
    EXPECT_EQ(MergedTriangles(frame), 5 * boxTriangles) << "nothing dropped, nothing twice";
    for (const engine::MeshRenderer* house : houses) {
        EXPECT_TRUE(HeldWhereItStands(frame, *house)) << house->gameObject().name();
    }
    // The far house has a cell of its own, so that the near ones are culled apart from it.
    const std::vector<const DrawItem*> merged = Merged(frame);
    ASSERT_EQ(merged.size(), 2u);
    for (const DrawItem* item : merged) {
        const engine::MeshBounds box = item->ownedMesh->ComputeBounds();
        EXPECT_TRUE(box.max.x < 20.0f || box.min.x > 100.0f) << "one cell spans both";
        EXPECT_EQ(item->model, engine::Mat4(1.0f));
        EXPECT_EQ(item->color, Color(1.0f));
    }
    // The square, the ball, the box with a rigid body and the glass one are items of their own,
    // the glass one last.
    const auto own = std::count_if(frame.items.begin(), frame.items.end(), [](const DrawItem& i) {
        return i.ownedMesh == nullptr && i.mesh == engine::Mesh::Builtin("Box");
    });
    EXPECT_EQ(own, 3);
    EXPECT_EQ(std::count_if(frame.items.begin(), frame.items.end(),
                            [](const DrawItem& i) {
                                return i.ownedMesh == nullptr &&
                                       i.mesh == engine::Mesh::Builtin("Sphere");
                            }),
              1);
    EXPECT_TRUE(frame.items.back().transparent);
}

TEST_F(StaticSceneryTest, MergesTheBoxesOfALampRoomApartFromThoseOutside) {
    // A room round the first two houses (at x 0 and 3), in the same cell as the next two.
    engine::GameObject& room = world().CreateObject("Room");
    room.transform().SetPosition({1.5f, 1.0f, 2.0f});
    room.AddComponent<engine::LampRoom>().size = {6.0f, 4.0f, 4.0f};
    const std::vector<const DrawItem*> merged = Merged(Collect());
    EXPECT_EQ(Scenery().MemberCount(), 5);
    ASSERT_EQ(merged.size(), 3u) << "the room's, the rest of the cell's and the far house's";
    std::vector<std::pair<float, float>> spans;
    for (const DrawItem* item : merged) {
        const engine::MeshBounds box = item->ownedMesh->ComputeBounds();
        spans.emplace_back(box.min.x, box.max.x);
    }
    std::sort(spans.begin(), spans.end());
    EXPECT_EQ(spans[0], std::make_pair(-1.0f, 4.0f));
    EXPECT_EQ(spans[1], std::make_pair(5.0f, 10.0f));
}

TEST_F(StaticSceneryTest, MergesTheBoxesWhollyIndoorsApartFromThoseReachingOut) {
    // An indoor room holding the first house (x -1 to 1) and the middle of the second (2 to 4).
    engine::GameObject& room = world().CreateObject("Room");
    room.transform().SetPosition({1.0f, 1.0f, 2.0f});
    auto& lampRoom = room.AddComponent<engine::LampRoom>();
    lampRoom.size = {5.0f, 4.0f, 4.0f};
    lampRoom.indoors = true;
    const engine::RenderFrame& frame = Collect();
    ASSERT_EQ(frame.indoorRooms.size(), 1u);
    std::vector<std::pair<float, float>> spans;
    for (const DrawItem* item : Merged(frame)) {
        const engine::MeshBounds box = item->ownedMesh->ComputeBounds();
        spans.emplace_back(box.min.x, box.max.x);
    }
    std::sort(spans.begin(), spans.end());
    const std::vector<std::pair<float, float>> expected = {
        {-1.0f, 1.0f}, {2.0f, 4.0f}, {5.0f, 10.0f}, {119.0f, 121.0f}};
    EXPECT_EQ(spans, expected);
}

TEST_F(StaticSceneryTest, ABoxThatMovesHidesOrChangesColourLeavesItsCell) {
    Collect();
    const int boxTriangles = engine::Mesh::Builtin("Box")->triangleCount();
    struct Case {
        const char* what;
        void (*change)(engine::MeshRenderer&);
        bool drawn;
    };
    const Case cases[] = {
        {"moved",
         [](engine::MeshRenderer& r) {
             r.transform().Translate({0, 0, 4});
         },
         true},
        {"hidden", [](engine::MeshRenderer& r) { r.gameObject().SetActive(false); }, false},
        {"recoloured",
         [](engine::MeshRenderer& r) {
             r.material.color = {0, 1, 0, 1};
         },
         true},
    };
    int left = 5;
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        SCOPED_TRACE(cases[c].what);
        engine::MeshRenderer& house = *houses[c];
        cases[c].change(house);
        const engine::RenderFrame& frame = Collect();
        --left;
        EXPECT_EQ(Scenery().MemberCount(), left);
        EXPECT_EQ(MergedTriangles(frame), left * boxTriangles);
        EXPECT_FALSE(HeldWhereItStands(frame, house));
        for (std::size_t other = c + 1; other < houses.size(); ++other) {
            EXPECT_TRUE(HeldWhereItStands(frame, *houses[other]));
        }
        // Drawn on its own, as it is now.
        const auto own =
            std::count_if(frame.items.begin(), frame.items.end(), [&](const DrawItem& i) {
                return i.ownedMesh == nullptr && i.model == house.MeshToWorld() &&
                       i.color == house.material.color;
            });
        EXPECT_EQ(own, cases[c].drawn ? 1 : 0);
    }
    // A destroyed one leaves too, and a cell left empty goes.
    world().Destroy(houses[4]->gameObject());
    Step();
    EXPECT_EQ(Scenery().MemberCount(), 2);
    Collect();
    EXPECT_EQ(Scenery().MemberCount(), 1);
    EXPECT_EQ(Scenery().CellCount(), 1);
}

}  // namespace
