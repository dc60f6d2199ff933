/*
 * Checks navigation meshes baked to a .navmesh file beside their scene: a load must take its tiles
 * from that file, get the mesh a build would give, and build for itself where the file cannot
 * serve. The fixture keeps a small yard in a temporary folder and makes a new world on it for each
 * load, so the files carry a baked mesh from one world to the next. A reference mesh comes from a
 * load with the file taken away; the tile counts and the log show which way a load went. Later
 * tests bake from slightly different input and check the shipped scenes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <recastnavigation/DetourCommon.h>

#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/navigation/internal/NavMeshBuild.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/Files.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::BakedNavMeshState;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// A yard of 60 by 60 m (three tiles across) with a wall that `wallX` places.
std::string YardScene(float wallX) {
    // The ground's top is at y = 0 (centre -0.5, height 1). The wall covers z from -10 to 10 on
    // ground that reaches from -30 to 30, so a route can go round either end of it.
    return R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
        {"name": "Wall", "position": [)" +
           std::to_string(wallX) + R"(, 1, 0],
         "components": [{"type": "BoxCollider", "size": [0.4, 2, 20]}]},
        {"name": "Settings", "components": [{"type": "NavMeshSettings", "agentRadius": 0.4}]}
    ]})";
}

class BakedNavMesh : public testing_support::WorldTest {
protected:
    // Only the scene is written here; the baked file does not exist until a test calls Bake().
    BakedNavMesh() { content.Write("scenes/Yard.json", YardScene(3.0f)); }

    /// Loads the yard into a fresh world and waits for its mesh.
    engine::NavMeshSystem& Load() {
        // The system returned below belongs to this world, so callers copy the triangulation they
        // want to keep before another load replaces it.
        MakeWorld(content.path());
        world().Scenes().LoadScene("Yard");
        Step();
        auto& system = world().System<engine::NavMeshSystem>();
        system.WaitUntilReady();
        return system;
    }

    // Leaves an up-to-date file at File() for the loads that follow. It returns void because
    // gtest's ASSERT macros leave the function without a value; the helpers that return something
    // use EXPECT.
    void Bake() {
        Load();
        const auto baked = engine::BakeNavMesh(world(), *world().Scenes().GetSceneByName("Yard"));
        ASSERT_TRUE(baked) << baked.Error();
        ASSERT_EQ(baked.Value(), BakedNavMeshState::UpToDate);
    }

    /// The mesh that the yard gets when every tile is built.
    engine::NavMeshTriangulation BuiltWithoutFile() {
        // The file's bytes are kept and written back at the end, so a test can bake once, take
        // this reference mesh, and still load from the same file afterwards.
        const std::string kept = ReadBytes(File());
        fs::remove(File());
        auto& system = Load();
        // Proves that the reference really comes from a build; otherwise the comparison would set
        // the file's mesh against itself.
        EXPECT_EQ(system.TilesInPlace().baked, 0);
        engine::NavMeshTriangulation mesh = system.Triangulation();
        WriteBytes(File(), kept);
        return mesh;
    }

    // The baked file shares the scene's folder and stem: scenes/Yard.json goes with
    // scenes/Yard.navmesh.
    fs::path File() const { return content.path() / "scenes" / "Yard.navmesh"; }

    /// The log lines that name the baked file.
    std::vector<std::string> LinesNamingTheFile(engine::LogLevel level) const {
        std::vector<std::string> lines;
        // A line counts when the file's path occurs anywhere in it, so other messages of the same
        // level are left out.
        for (const std::string& text : log->Texts(level)) {
            if (text.find(File().string()) != std::string::npos) {
                lines.push_back(text);
            }
        }
        return lines;
    }

    testing_support::TempFolder content;
};

// Compares exactly, order included and without a tolerance: tiles from a file must give the very
// vertices that a build gives, not merely close ones.
void ExpectSameMesh(const engine::NavMeshTriangulation& a, const engine::NavMeshTriangulation& b) {
    EXPECT_EQ(a.vertices, b.vertices);
    EXPECT_EQ(a.indices, b.indices);
    EXPECT_EQ(a.areas, b.areas);
}

TEST_F(BakedNavMesh, ALoadTakesEveryTileFromTheFileAndGetsTheMeshItWouldBuild) {
    Bake();
    const engine::NavMeshTriangulation built = BuiltWithoutFile();
    ASSERT_FALSE(built.indices.empty());
    // The load without the file has logged an Info line that names it (the case "missing" below
    // expects one), so the log is emptied before the load that must stay silent.
    log->Clear();

    auto& system = Load();
    EXPECT_EQ(system.TilesInPlace().built, 0);
    EXPECT_GT(system.TilesInPlace().baked, 1);
    ExpectSameMesh(system.Triangulation(), built);
    EXPECT_TRUE(LinesNamingTheFile(engine::LogLevel::Info).empty());
    EXPECT_TRUE(log->Texts(engine::LogLevel::Warning).empty());

    engine::NavMeshPath path;
    // The mask -1 has all its bits set, so no area is excluded. The straight line at z = 0 meets
    // the wall at x = 3, and two corners would mean a straight walk, so a right route has more
    // than two.
    ASSERT_TRUE(engine::NavMesh::CalculatePath({-20, 0, 0}, {20, 0, 0}, -1, path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.corners.size(), 2u) << "the route goes round the wall";
}

// Runs a table of harms against one good file. For each, the load must still end with the right
// mesh, and the log must hold a single line with the file's path, at the expected level and with
// the expected reason.
TEST_F(BakedNavMesh, AFileThatCannotServeFallsBackToBuildingWithOneLineNamingItAndWhy) {
    Bake();
    const std::string good = ReadBytes(File());
    engine::Result<engine::nav_detail::BakedMesh> parsed = engine::nav_detail::ParseBakedMesh(good);
    ASSERT_TRUE(parsed) << parsed.Error();
    // A polygon that names a vertex past the tile's, in a file whose check sum is right.
    // Files whose check sum is right, with a tile that would lead Detour outside its data: a
    // polygon naming a vertex past the tile's, or one without detail triangles.
    const auto hostile = [&](bool noDetail) {
        // A copy, so that the two kinds of harm do not add up and the parsed mesh stays good.
        engine::nav_detail::BakedMesh baked = parsed.Value();
        for (engine::nav_detail::BakedTile& tile : baked.tiles) {
            // A tile without data has no header to read.
            if (tile.data.empty()) {
                continue;
            }
            unsigned char* bytes = tile.data.data();
            const auto* header = reinterpret_cast<const dtMeshHeader*>(bytes);
            // Detour lays a tile out as header, vertices, polygons, links and then detail meshes,
            // each block rounded up to 4 bytes. A vertex is three floats, so 10 vertices take 120
            // bytes between the header and the first polygon.
            const int polygons = dtAlign4(sizeof *header) + dtAlign4(12 * header->vertCount);
            auto* poly = reinterpret_cast<dtPoly*>(bytes + polygons);
            // Skips the polygons and the links; the link block is sized by maxLinkCount, the room
            // set aside, and not by the links in use.
            auto* detail = reinterpret_cast<dtPolyDetail*>(
                bytes + polygons + dtAlign4(sizeof(dtPoly) * header->polyCount) +
                dtAlign4(sizeof(dtLink) * header->maxLinkCount));
            if (noDetail) {
                detail->triCount = 0;
            } else {
                // Vertex numbers run from 0 to vertCount - 1, so vertCount is the first one out of
                // range: with 8 vertices, 7 is the last valid number and 8 is written.
                poly->verts[0] = static_cast<unsigned short>(header->vertCount);
            }
            // One harmed tile is enough, since the whole file must then be refused.
            break;
        }
        // Writing the mesh out anew gives the harmed data a matching check sum, so the load gets
        // past that test and has to find the fault in the tile itself.
        return engine::nav_detail::SerializeBakedMesh(baked);
    };
    std::string flipped = good;
    // Exclusive or with a value that is not zero changes the byte whatever it holds (0x41 becomes
    // 0x01), while the file keeps its length.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x40);
    // The meshes the yard gets, as it was baked and with its wall moved, when every tile is built.
    fs::remove(File());
    const engine::NavMeshTriangulation asBaked = Load().Triangulation();
    content.Write("scenes/Yard.json", YardScene(-4.0f));
    const engine::NavMeshTriangulation wallMoved = Load().Triangulation();
    // One way to spoil the file: `harm` runs on a good file and an unchanged scene, `level` is
    // where the log line must appear, and `why` is a part of its text.
    struct Case {
        std::string name;
        std::function<void()> harm;
        engine::LogLevel level;
        std::string why;
    };
    // A missing or stale file is ordinary and logged as Info; a damaged one is a Warning. The
    // empty file is not recognised as a baked mesh at all, whereas the one cut short keeps its
    // beginning and fails only at the check sum.
    const std::vector<Case> cases = {
        {"missing", [&] { fs::remove(File()); }, engine::LogLevel::Info, "no baked mesh"},
        {"stale", [&] { content.Write("scenes/Yard.json", YardScene(-4.0f)); },
         engine::LogLevel::Info, "is stale"},
        {"empty", [&] { WriteBytes(File(), ""); }, engine::LogLevel::Warning,
         "is damaged (it is not a baked navigation mesh)"},
        {"cut short", [&] { WriteBytes(File(), good.substr(0, good.size() - 100)); },
         engine::LogLevel::Warning, "is damaged (its check sum does not match its bytes)"},
        {"a byte changed", [&] { WriteBytes(File(), flipped); }, engine::LogLevel::Warning,
         "is damaged (its check sum does not match its bytes)"},
        {"hostile", [&] { WriteBytes(File(), hostile(false)); }, engine::LogLevel::Warning,
         "points outside the tile"},
        {"no detail", [&] { WriteBytes(File(), hostile(true)); }, engine::LogLevel::Warning,
         "has no triangles"},
        {"a folder", [&] { fs::remove(File()), fs::create_directory(File()); },
         engine::LogLevel::Warning, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the baked state again, because the one before may have moved the
        // wall in the scene or put something else in the file's place.
        content.Write("scenes/Yard.json", YardScene(3.0f));
        // Removes a file or a folder alike and accepts that nothing is there, so the good bytes
        // can be written at this path after any case.
        fs::remove_all(File());
        WriteBytes(File(), good);
        c.harm();
        // Emptied after the harm, so that the lines counted below come from this load.
        log->Clear();

        auto& system = Load();
        const bool stale = c.name == "stale";
        // In the stale case the scene itself has changed, so the right mesh is the one with the
        // wall at x = -4; in the others the scene is as it was baked.
        ExpectSameMesh(system.Triangulation(), stale ? wallMoved : asBaked);
        if (stale) {
            // Each tile is checked by its own hash: those the wall never reached still serve.
            EXPECT_GT(system.TilesInPlace().baked, 0);
            EXPECT_GT(system.TilesInPlace().built, 0);
        } else {
            // Holds for the hostile files too: one bad tile keeps the sound tiles beside it from
            // being used.
            EXPECT_EQ(system.TilesInPlace().baked, 0);
        }
        const std::vector<std::string> lines = LinesNamingTheFile(c.level);
        std::string all;
        for (const std::string& line : log->Texts()) {
            all += line + "\n";
        }
        // One line for the file, however many tiles had to be built. The assertion also guards
        // lines[0] below.
        ASSERT_EQ(lines.size(), 1u) << all;
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
        EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << all;
        fs::remove_all(File());
    }
}

TEST_F(BakedNavMesh, TilesTheOtherScenesDoNotReachAreStillTakenFromTheFile) {
    Bake();
    log->Clear();
    MakeWorld(content.path());
    world().Scenes().LoadScene("Yard");
    Step();
    // A crate in the middle of a tile, added in code: only that tile is built.
    engine::GameObject& crate = world().CreateScene("Crates").CreateObject("Crate");
    // The crate is a cube of 1 m standing on the ground, from -13.3 to -12.3 in x and z. It lives
    // in a scene of its own, so the yard's scene still matches its file.
    crate.transform().SetPosition({-12.8f, 0.5f, -12.8f});
    crate.AddComponent<engine::BoxCollider>().size = engine::Vec3(1.0f);
    auto& system = world().System<engine::NavMeshSystem>();
    system.Rebuild();
    system.WaitUntilReady();
    EXPECT_EQ(system.TilesInPlace().built, 1);
    EXPECT_GT(system.TilesInPlace().baked, 1);
    std::string all;
    for (const std::string& line : log->Texts()) {
        all += line + "\n";
    }
    // A tile built because of another scene's geometry does not make the yard's file stale, so no
    // Info line may name it.
    EXPECT_TRUE(LinesNamingTheFile(engine::LogLevel::Info).empty()) << all;
}

TEST_F(BakedNavMesh, TilesASceneSharesWithTheScenesBesideItAreBakedWithThem) {
    content.Write("scenes/Shed.json", R"({"objects": [{"name": "Shed", "position": [-12.8, 0.5,
        -12.8], "components": [{"type": "BoxCollider", "size": [2, 1, 2]}]}]})");
    // The yard is baked alone here and the shed below with both scenes loaded, so the tile under
    // the shed can be baked from the geometry of both.
    Bake();
    // The return type is written out because a lambda would otherwise deduce a value and try to
    // copy the system.
    const auto loadBoth = [&]() -> engine::NavMeshSystem& {
        MakeWorld(content.path());
        world().Scenes().LoadScene("Yard");
        world().Scenes().LoadScene("Shed", engine::LoadSceneMode::Additive);
        Step();
        auto& system = world().System<engine::NavMeshSystem>();
        system.WaitUntilReady();
        return system;
    };
    loadBoth();
    const auto baked = engine::BakeNavMesh(world(), *world().Scenes().GetSceneByName("Shed"));
    ASSERT_TRUE(baked) << baked.Error();
    const fs::path shedFile = content.path() / "scenes" / "Shed.navmesh";
    const std::string shed = ReadBytes(shedFile);
    const std::string yard = ReadBytes(File());
    fs::remove(shedFile);
    fs::remove(File());
    // Both files are away during this load, so the reference mesh is built in full; they are put
    // back before the load under test.
    const engine::NavMeshTriangulation built = loadBoth().Triangulation();
    WriteBytes(shedFile, shed);
    WriteBytes(File(), yard);

    auto& system = loadBoth();
    EXPECT_EQ(system.TilesInPlace().built, 0);
    ExpectSameMesh(system.Triangulation(), built);
}

TEST_F(BakedNavMesh, ASceneWithoutGeometryNeedsNoFileAndBakingOneRemovesItsOldFile) {
    content.Write("scenes/Empty.json", R"({"objects": [{"name": "Nothing"}]})");
    const fs::path file = content.path() / "scenes" / "Empty.navmesh";
    WriteBytes(file, "left from an older scene");
    MakeWorld(content.path());
    world().Scenes().LoadScene("Empty");
    Step();
    engine::Scene& scene = *world().Scenes().GetSceneByName("Empty");
    // The same scene is Damaged while the leftover file lies there and NotNeeded once it is gone:
    // a file that exists is judged even when the scene has nothing to bake.
    EXPECT_EQ(engine::CheckBakedNavMesh(world(), scene).state, BakedNavMeshState::Damaged);
    const auto baked = engine::BakeNavMesh(world(), scene);
    ASSERT_TRUE(baked) << baked.Error();
    EXPECT_EQ(baked.Value(), BakedNavMeshState::NotNeeded);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(engine::CheckBakedNavMesh(world(), scene).state, BakedNavMeshState::NotNeeded);
}

// ---- Inputs that differ in their last bits ----

// What one machine's maths makes of a floor with a turned block on it, and what another's makes
// of it: every coordinate one step of the float away (up or down by turns), as other sine and
// cosine code or a fused multiply-add gives. Both bake to the same hashes and the same tiles, so
// that a file baked on one machine is taken on the other.
TEST(VertexGrid, InputsDifferingInTheirLastBitsBakeTheSameTiles) {
    const auto gather = [](bool nudged) {
        // Starts at 0 in each call of gather, so the pattern of ups and downs is the same on each
        // run.
        int turn = 0;
        const auto nudge = [&](float v) {
            if (!nudged) {
                return v;
            }
            // Steps to the neighbouring float, up on even turns and down on odd ones. Near 20.3
            // that is about 0.000002 m.
            return std::nextafter(v, (turn++ % 2 == 0) ? 1e9f : -1e9f);
        };
        engine::nav_detail::BuildInput input;
        input.scenes.push_back({});
        engine::nav_detail::GeometryCollector out(input);
        std::vector<engine::Vec3> floor = {{-20.3f, 0.1f, -20.7f},
                                           {30.3f, 0.1f, -20.7f},
                                           {30.3f, 0.1f, 30.9f},
                                           {-20.3f, 0.1f, 30.9f}};
        for (engine::Vec3& p : floor) {
            // A braced list is evaluated from left to right, so the first point goes up, down, up
            // and the next down, up, down. The floor takes 12 turns, and the matrix begins with an
            // up again.
            p = {nudge(p.x), nudge(p.y), nudge(p.z)};
        }
        // This order makes both triangles face up, as Recast needs for ground: for 0, 2, 1 the
        // edges run along (1, 0, 1) and (1, 0, 0), whose cross product points along +y.
        out.Add(floor, {0, 2, 1, 0, 3, 2}, engine::NavMesh::kWalkableArea);
        engine::Mat4 toWorld = glm::translate(engine::Mat4(1.0f), engine::Vec3(3.3f, 1.1f, 4.7f)) *
                               glm::mat4_cast(glm::angleAxis(0.7f, engine::Vec3(0, 1, 0)));
        // All 16 entries are nudged, the zeros and the one of the last row included.
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                toWorld[c][r] = nudge(toWorld[c][r]);
            }
        }
        out.AddBox(engine::Vec3(4.1f, 2.0f, 1.3f), toWorld, engine::NavMesh::kWalkableArea);
        // Set after both shapes are in, so that the scene's range takes in the floor and the
        // block.
        input.scenes[0].endTriangle = input.TriangleCount();
        return input;
    };
    const engine::nav_detail::BuildInput exact = gather(false);
    const engine::nav_detail::BuildInput nudged = gather(true);
    EXPECT_EQ(engine::nav_detail::SceneHash(exact, exact.scenes[0]),
              engine::nav_detail::SceneHash(nudged, nudged.scenes[0]));
    const auto a = engine::nav_detail::BakeTiles(exact);
    const auto b = engine::nav_detail::BakeTiles(nudged);
    ASSERT_TRUE(a.Ok() && b.Ok());
    // The loop indexes both lists by the same number, so their sizes must agree first.
    ASSERT_EQ(a.Value().tiles.size(), b.Value().tiles.size());
    ASSERT_GT(a.Value().tiles.size(), 1u);
    for (size_t i = 0; i < a.Value().tiles.size(); ++i) {
        const engine::nav_detail::BakedTile& ta = a.Value().tiles[i];
        const engine::nav_detail::BakedTile& tb = b.Value().tiles[i];
        SCOPED_TRACE(std::to_string(ta.x) + "," + std::to_string(ta.z));
        EXPECT_EQ(ta.inputHash, tb.inputHash);
        EXPECT_EQ(ta.data, tb.data);
        // Two empty tiles would be equal as well; this makes sure real data was compared.
        EXPECT_FALSE(ta.data.empty());
    }
}

// ---- The shipped scenes ----

class ShippedBakedNavMesh : public testing_support::ShippedLevelTest {};

TEST_F(ShippedBakedNavMesh, EveryShippedSceneWithGeometryHasAnUpToDateBakedMesh) {
    const fs::path scenes = fs::path(KORAVELLE_CONTENT_DIR) / "scenes";
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(scenes)) {
        // The baked .navmesh files lie in the same folder and are passed over.
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::string name = entry.path().stem().string();
        // A new world for each scene, so that it is checked without the geometry of those before
        // it.
        MakeWorld(KORAVELLE_CONTENT_DIR);
        world().Scenes().LoadScene(name);
        Step();
        engine::Scene* scene = world().Scenes().GetSceneByName(name);
        ASSERT_NE(scene, nullptr) << name;
        const engine::BakedNavMeshCheck check = engine::CheckBakedNavMesh(world(), *scene);
        EXPECT_TRUE(check.state == BakedNavMeshState::UpToDate ||
                    check.state == BakedNavMeshState::NotNeeded)
            << check.file.string() << " is " << engine::ToString(check.state) << " " << check.what
            << ": run scripts/bake-navmesh after changing a scene's geometry or navigation "
               "settings, and commit the .navmesh files it writes";
        ++checked;
    }
    // Without this the test would pass on a folder that holds no scenes.
    EXPECT_GT(checked, 0);
}

TEST_F(ShippedBakedNavMesh, ALevelLoadTakesEveryTileFromTheBakedFiles) {
    OpenShippedLevel(0);
    auto& system = world().System<engine::NavMeshSystem>();
    system.WaitUntilReady();
    const engine::NavMeshSystem::TileCounts tiles = system.TilesInPlace();
    EXPECT_GT(tiles.baked, 0);
    EXPECT_EQ(tiles.built, 0) << "the tiles that \"Game Play\" shares with its environment are "
                                 "baked too; run scripts/bake-navmesh";
    // Looks through the lines of all levels, so even an Info line about a file that was not used
    // fails the test.
    for (const std::string& line : log->Texts()) {
        EXPECT_EQ(line.find("Navigation:"), std::string::npos) << line;
    }
}

}  // namespace
