/*
 * Writes a scene's baked mesh file and tells whether that file still fits the loaded scene. Both
 * functions gather the scene's geometry alone first, so that baking and checking start from the
 * same input. Baking then adds tiles built together with the neighbouring scenes and replaces the
 * file in one step; checking only reads and compares hashes.
 */
#include "engine/navigation/NavMeshBake.h"

#include <algorithm>
#include <system_error>
#include <variant>

#include "engine/core/World.h"
#include "engine/navigation/internal/NavMeshBuild.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/FileRead.h"

namespace engine {

std::string_view ToString(BakedNavMeshState state) {
    switch (state) {
        case BakedNavMeshState::UpToDate:
            return "up to date";
        case BakedNavMeshState::NotNeeded:
            return "not needed";
        case BakedNavMeshState::Missing:
            return "missing";
        case BakedNavMeshState::Stale:
            return "stale";
        case BakedNavMeshState::Damaged:
            return "damaged";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new state is not handled.
    return "unknown";
}

Result<BakedNavMeshState> BakeNavMesh(World& world, Scene& scene) {
    const nav_detail::BuildInput input = nav_detail::GatherGeometry(world, {&scene});
    // One scene was asked for, so front() is its entry.
    const std::filesystem::path& file = input.scenes.front().bakedFile;
    if (file.empty()) {
        return Error("the scene '" + scene.name() + "' was not read from a file");
    }
    if (input.TriangleCount() == 0) {
        std::error_code error;
        // A file that was not there is no error to remove(), so baking an empty scene twice
        // returns NotNeeded both times.
        std::filesystem::remove(file, error);
        if (error) {
            return Error("cannot remove " + Quoted(file) + ": " + error.message());
        }
        return BakedNavMeshState::NotNeeded;
    }
    Result<nav_detail::BakedMesh> baked = nav_detail::BakeTiles(input);
    if (!baked) {
        return Error("the mesh of '" + scene.name() + "' cannot be built: " + baked.Error());
    }
    // The scenes loaded beside it (those it loads itself, say) change the tiles they share
    // with it: those tiles are baked as well, as they come out with all of them.
    const std::vector<Scene*> loaded = world.Scenes().ScenesWithKeptObjects();
    // Searched for, as the scene may not be in this list; its index is needed below.
    const auto at = std::find(loaded.begin(), loaded.end(), &scene);
    // With only this scene loaded, the second build would repeat the first.
    if (loaded.size() > 1 && at != loaded.end()) {
        const nav_detail::BuildInput together = nav_detail::GatherGeometry(world, loaded);
        // The index tells BakeTiles which of the gathered scenes the tiles are for.
        Result<nav_detail::BakedMesh> shared =
            nav_detail::BakeTiles(together, static_cast<size_t>(at - loaded.begin()));
        if (!shared) {
            return Error("the mesh of '" + scene.name() +
                         "' with the scenes beside it cannot be built: " + shared.Error());
        }
        for (nav_detail::BakedTile& tile : shared.Value().tiles) {
            // Position alone does not make a tile a duplicate. If tile (3, 4) has hash A alone and
            // hash B beside a neighbour, both are kept; if both builds give A, the second is
            // dropped.
            const bool known = std::any_of(baked.Value().tiles.begin(), baked.Value().tiles.end(),
                                           [&](const nav_detail::BakedTile& t) {
                                               return t.x == tile.x && t.z == tile.z &&
                                                      t.inputHash == tile.inputHash;
                                           });
            if (!known) {
                baked.Value().tiles.push_back(std::move(tile));
            }
        }
    }
    const FileWriteFailure failure =
        ReplaceFileAtomically(file, nav_detail::SerializeBakedMesh(baked.Value()));
    if (failure.Failed()) {
        return Error("cannot write " + Quoted(file) + ": " + failure.what);
    }
    // Content, read by whoever plays: not the owner-only file a temporary starts as.
    namespace fs = std::filesystem;
    std::error_code error;
    // The file is complete by now, so a failure here neither throws nor changes the result.
    fs::permissions(file,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read,
                    error);
    return BakedNavMeshState::UpToDate;
}

BakedNavMeshCheck CheckBakedNavMesh(World& world, Scene& scene) {
    const nav_detail::BuildInput input = nav_detail::GatherGeometry(world, {&scene});
    BakedNavMeshCheck check;
    check.file = input.scenes.front().bakedFile;
    // Decides what a missing file means, and makes a file that does exist stale when the scene has
    // no triangles.
    const bool needed = input.TriangleCount() > 0;
    auto read = ReadWholeFile(check.file, nav_detail::kMostBakedFileBytes);
    if (auto* failure = std::get_if<FileReadFailure>(&read)) {
        // Only a missing file is an ordinary state; other read failures count as damage, with
        // their reason passed on.
        if (failure->problem != FileReadProblem::Missing) {
            check.state = BakedNavMeshState::Damaged;
            check.what = failure->what;
        } else {
            check.state = needed ? BakedNavMeshState::Missing : BakedNavMeshState::NotNeeded;
        }
        return check;
    }
    const Result<nav_detail::BakedMesh> parsed =
        nav_detail::ParseBakedMesh(std::get<std::string>(read));
    if (!parsed) {
        check.state = BakedNavMeshState::Damaged;
        check.what = parsed.Error();
    } else if (!needed ||
               parsed.Value().sceneHash != nav_detail::SceneHash(input, input.scenes.front())) {
        // Baking again settles both cases: it rewrites the file, or removes it when there is no
        // geometry.
        check.state = BakedNavMeshState::Stale;
    } else {
        check.state = BakedNavMeshState::UpToDate;
    }
    return check;
}

}  // namespace engine
