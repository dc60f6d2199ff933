// One content-file reader under fuzzing, chosen when the program is built
// (KORAVELLE_FUZZ_READER: "scene", "asset", "controller", "timeline", "save" for the save file, or
// "navmesh" for baked navigation meshes). Any input must either be read or be refused with a
// message that names the file; a crash, a hang or any other answer is a find. A baked mesh that
// is read must also be safe to use: its tiles go into a mesh that is then queried.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstring>

#include "engine/animation/AnimatorController.h"
#include "engine/cutscene/TimelineAsset.h"
#include "engine/navigation/internal/NavMeshBuild.h"
#include "engine/scene/SceneFile.h"
#include "game/save/SaveLoadData.h"

namespace {

constexpr std::string_view kSource = "fuzz.json";

template <class T>
void ExpectReadOrNamedRefusal(const engine::Result<T>& result) {
    if (!result && result.Error().rfind(std::string(kSource) + ": ", 0) != 0) {
        std::fprintf(stderr, "refusal without the file's name: %s\n", result.Error().c_str());
        std::abort();
    }
}

// Puts every tile of a baked mesh that was read into a mesh and asks it for a path across it.
void UseBakedMesh(const engine::nav_detail::BakedMesh& baked) {
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshParams params{};
    params.tileWidth = 25.6f;
    params.tileHeight = 25.6f;
    params.maxTiles = 1 << 14;
    params.maxPolys = 1 << 8;
    if (mesh == nullptr || dtStatusFailed(mesh->init(&params))) {
        dtFreeNavMesh(mesh);
        return;
    }
    for (const engine::nav_detail::BakedTile& tile : baked.tiles) {
        // As a build does: a tile with more polygons than a reference can number is not used.
        if (tile.data.empty() ||
            reinterpret_cast<const dtMeshHeader*>(tile.data.data())->polyCount > params.maxPolys) {
            continue;
        }
        auto* data = static_cast<unsigned char*>(dtAlloc(tile.data.size(), DT_ALLOC_PERM));
        std::memcpy(data, tile.data.data(), tile.data.size());
        if (dtStatusFailed(mesh->addTile(data, static_cast<int>(tile.data.size()),
                                         DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
        }
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (query != nullptr && dtStatusSucceed(query->init(mesh, 256))) {
        dtQueryFilter filter;
        const float extents[3] = {1000.0f, 1000.0f, 1000.0f};
        const float a[3] = {-50.0f, 0.0f, -50.0f};
        const float b[3] = {50.0f, 0.0f, 50.0f};
        dtPolyRef from = 0;
        dtPolyRef to = 0;
        float start[3];
        float end[3];
        query->findNearestPoly(a, extents, &filter, &from, start);
        query->findNearestPoly(b, extents, &filter, &to, end);
        if (from != 0 && to != 0) {
            dtPolyRef path[64];
            int count = 0;
            query->findPath(from, to, start, end, &filter, path, &count, 64);
            float corners[3 * 64];
            int cornerCount = 0;
            query->findStraightPath(start, end, path, count, corners, nullptr, nullptr,
                                    &cornerCount, 64);
        }
    }
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string source(kSource);
    const std::string_view reader = KORAVELLE_FUZZ_READER;
    if (reader == "scene") {
        ExpectReadOrNamedRefusal(engine::ParseScene(text, source));
    } else if (reader == "asset") {
        ExpectReadOrNamedRefusal(engine::ParseAsset(text, source));
    } else if (reader == "controller") {
        ExpectReadOrNamedRefusal(engine::AnimatorController::Parse(text, source, "Fuzz"));
    } else if (reader == "timeline") {
        ExpectReadOrNamedRefusal(engine::TimelineAsset::Parse(text, source, "Fuzz"));
    } else if (reader == "navmesh") {
        // As it comes, and with its check sum made right, so that mutants reach the checks of
        // the tiles behind it.
        std::string summed = text;
        if (summed.size() >= sizeof(std::uint64_t)) {
            engine::nav_detail::Hasher sum;
            sum.Bytes(summed.data(), summed.size() - sizeof(std::uint64_t));
            const std::uint64_t hash = sum.Hash();
            std::memcpy(summed.data() + summed.size() - sizeof hash, &hash, sizeof hash);
        }
        for (const std::string& bytes : {text, summed}) {
            if (auto baked = engine::nav_detail::ParseBakedMesh(bytes)) {
                UseBakedMesh(baked.Value());
            }
        }
    } else {
        ExpectReadOrNamedRefusal(game::SaveLoadData::Deserialize(text, source));
    }
    return 0;
}
