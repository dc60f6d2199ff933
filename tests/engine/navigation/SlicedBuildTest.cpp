#include <gtest/gtest.h>

#include <recastnavigation/DetourNavMesh.h>

#include <string>
#include <vector>

#include "engine/navigation/internal/NavMeshBuild.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/ShippedLevel.h"

namespace {

using engine::nav_detail::BuildInput;
using engine::nav_detail::BuiltMesh;
using engine::nav_detail::SlicedBuild;

// Every tile of the mesh as Detour holds it, bytes and all, by its place.
std::vector<std::string> Tiles(const BuiltMesh& built) {
    std::vector<std::string> tiles;
    if (built.mesh == nullptr) {
        return tiles;
    }
    const dtNavMesh& mesh = *built.mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile != nullptr && tile->header != nullptr) {
            tiles.push_back(std::to_string(tile->header->x) + "," +
                            std::to_string(tile->header->y) + ":" +
                            std::string(reinterpret_cast<const char*>(tile->data),
                                        static_cast<size_t>(tile->dataSize)));
        }
    }
    return tiles;
}

class SlicedBuildTest : public testing_support::ShippedLevelTest {};

// The shipped level's geometry, with its baked files and without them (every tile then built by
// Recast in stages), and nothing at all: the build in slices gives the build in one go's mesh,
// tile for tile, and the same counts and notes, in pieces no larger than a stage.
TEST_F(SlicedBuildTest, GivesTheMeshOfTheBuildInOneGoInPiecesOfAStageAtMost) {
    OpenShippedLevel(0);
    WaitForEnvironment();
    ASSERT_GE(world().Scenes().sceneCount(), 2);
    const BuildInput baked = engine::nav_detail::GatherGeometry(world());
    BuildInput unbaked = baked;
    for (auto& scene : unbaked.scenes) {
        scene.bakedFile.clear();
    }
    struct Case {
        const char* name;
        BuildInput input;
    };
    const std::vector<Case> cases = {{"baked", baked}, {"unbaked", unbaked}, {"empty", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Result<BuiltMesh> whole = engine::nav_detail::BuildNavMesh(c.input);
        ASSERT_TRUE(whole.Ok()) << whole.Error();
        SlicedBuild sliced(c.input);
        int pieces = 0;
        while (!sliced.Done()) {
            const int cost = sliced.Step();
            ASSERT_GE(cost, 1);
            // Only the last piece, which puts every tile into the mesh, costs more.
            if (!sliced.Done()) {
                EXPECT_LE(cost, SlicedBuild::kTileStageUnits);
            }
            ++pieces;
        }
        engine::Result<BuiltMesh> inSlices = sliced.Take();
        ASSERT_TRUE(inSlices.Ok()) << inSlices.Error();
        EXPECT_EQ(Tiles(inSlices.Value()), Tiles(whole.Value()));
        EXPECT_EQ(inSlices.Value().tilesBaked, whole.Value().tilesBaked);
        EXPECT_EQ(inSlices.Value().tilesBuilt, whole.Value().tilesBuilt);
        EXPECT_EQ(inSlices.Value().notes, whole.Value().notes);
        if (c.name == std::string("unbaked")) {
            EXPECT_GT(whole.Value().tilesBuilt, 1);
            EXPECT_GT(pieces, 9 * whole.Value().tilesBuilt) << "each built tile in its stages";
        }
    }
}

}  // namespace
