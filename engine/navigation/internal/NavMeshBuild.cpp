#include "engine/navigation/internal/NavMeshBuild.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <variant>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/FileRead.h"

namespace engine::nav_detail {
namespace {

struct Marking {
    bool ignore = false;
    bool renderersCount = false;  // below a modifier: meshes of renderers count
    int area = NavMesh::kWalkableArea;
};

// The nearest enabled modifier on the object, or above it with applyToChildren, decides.
Marking MarkingOf(const GameObject& object) {
    bool own = true;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent(), own = false) {
        const auto* modifier = t->gameObject().GetComponent<NavMeshModifier>();
        if (modifier == nullptr || !modifier->enabled() || (!own && !modifier->applyToChildren)) {
            continue;
        }
        Marking marking;
        marking.ignore = modifier->ignoreFromBuild;
        marking.renderersCount = true;
        if (modifier->overrideArea && modifier->area >= 0 && modifier->area < NavMesh::kMaxAreas) {
            marking.area = modifier->area;
        }
        return marking;
    }
    return {};
}

void AddCollider(GeometryCollector& out, const Collider& collider, int area) {
    const Transform& t = collider.transform();
    const ColliderShape shape = collider.Shape();
    const Vec3 scale = glm::abs(t.lossyScale());
    const float largest = std::max({scale.x, scale.y, scale.z});
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            out.AddBox(shape.size,
                       t.localToWorldMatrix() * glm::translate(Mat4(1.0f), shape.center), area);
            break;
        case ColliderShape::Kind::Sphere:
            out.AddSphere(shape.radius * largest,
                          glm::translate(Mat4(1.0f), t.TransformPoint(shape.center)) *
                              glm::mat4_cast(t.rotation()),
                          area);
            break;
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(shape.direction, 0, 2);
            const float along = scale[axis];
            float across = 0.0f;
            for (int i = 0; i < 3; ++i) {
                across = i == axis ? across : std::max(across, scale[i]);
            }
            // The builder's capsule runs along Y; turn it onto the collider's axis.
            Quat toAxis(1.0f, 0.0f, 0.0f, 0.0f);
            if (axis == 0) {
                toAxis = glm::angleAxis(glm::radians(-90.0f), Vec3(0, 0, 1));
            } else if (axis == 2) {
                toAxis = glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0));
            }
            out.AddCapsule(shape.radius * across, shape.height * along,
                           glm::translate(Mat4(1.0f), t.TransformPoint(shape.center)) *
                               glm::mat4_cast(t.rotation() * toAxis),
                           area);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            if (shape.vertices == nullptr || shape.triangles == nullptr) {
                break;
            }
            const Mat4 toWorld = t.localToWorldMatrix();
            std::vector<Vec3> points;
            points.reserve(shape.vertices->size());
            for (const Vec3& p : *shape.vertices) {
                points.push_back(Vec3(toWorld * Vec4(p, 1.0f)));
            }
            out.Add(points, *shape.triangles, area);
            break;
        }
    }
}

// Whatever moves is left out of the build whole: a body (dynamic or kinematic, however it is set
// this frame), an agent, an animated object or the player, on the object or above it. Otherwise
// a character standing somewhere while the mesh is built would leave a hole there for good.
bool Moves(const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (o.CompareTag("Player") || o.GetComponent<Rigidbody>() != nullptr ||
            o.GetComponent<NavMeshAgent>() != nullptr || o.GetComponent<Animator>() != nullptr) {
            return true;
        }
    }
    return false;
}

BuildSettings SettingsOf(const NavMeshSettings* found) {
    BuildSettings s;
    if (found != nullptr) {
        s.agentRadius = found->agentRadius;
        s.agentHeight = found->agentHeight;
        s.agentClimb = found->agentClimb;
        s.agentSlope = found->agentSlope;
        s.cellSize = found->cellSize;
        s.minRegionArea = found->minRegionArea;
    }
    // NaN fails every comparison, so each value falls back to its default first.
    const BuildSettings defaults;
    auto clamp = [](float v, float fallback, float lo, float hi) {
        return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
    };
    s.cellSize = clamp(s.cellSize, defaults.cellSize, 0.02f, 1.0f);
    s.agentRadius = clamp(s.agentRadius, defaults.agentRadius, 0.0f, 10.0f);
    s.agentHeight = clamp(s.agentHeight, defaults.agentHeight, s.cellSize, 20.0f);
    s.agentClimb = clamp(s.agentClimb, defaults.agentClimb, 0.0f, s.agentHeight);
    s.agentSlope = clamp(s.agentSlope, defaults.agentSlope, 0.0f, 89.0f);
    s.minRegionArea = clamp(s.minRegionArea, defaults.minRegionArea, 0.0f, 10000.0f);
    return s;
}

}  // namespace

unsigned short FlagsOfMask(int areaMask) {
    return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu);
}

BuildInput GatherGeometry(World& world) {
    return GatherGeometry(world, world.Scenes().ScenesWithKeptObjects());
}

BuildInput GatherGeometry(World& world, const std::vector<Scene*>& scenes) {
    BuildInput input;
    input.settings = SettingsOf(nullptr);
    for (Scene* scene : scenes) {
        SceneGeometry geometry;
        geometry.bakedFile = BakedFileOf(world.Scenes().SourceFile(*scene));
        for (const auto& object : scene->Objects()) {
            const auto* own = object->GetComponent<NavMeshSettings>();
            if (object->activeInHierarchy() && own != nullptr && own->enabled()) {
                geometry.ownSettings = SettingsOf(own);
                break;
            }
        }
        input.scenes.push_back(std::move(geometry));
    }
    // The first scene with settings sets them for all; they decide which triangles are walkable.
    for (const SceneGeometry& scene : input.scenes) {
        if (scene.ownSettings.has_value()) {
            input.settings = *scene.ownSettings;
            break;
        }
    }
    GeometryCollector out(input);
    for (size_t i = 0; i < scenes.size(); ++i) {
        input.scenes[i].firstTriangle = input.TriangleCount();
        for (const auto& object : scenes[i]->Objects()) {
            if (!object->activeInHierarchy()) {
                continue;
            }
            const Marking marking = MarkingOf(*object);
            if (marking.ignore || Moves(*object)) {
                continue;
            }
            for (const Collider* collider : object->GetComponents<Collider>()) {
                if (collider->enabled() && !collider->isTrigger) {
                    AddCollider(out, *collider, marking.area);
                }
            }
            if (marking.renderersCount) {
                out.AddRenderers(*object, marking.area);
            }
        }
        input.scenes[i].endTriangle = input.TriangleCount();
    }
    return input;
}

namespace {

struct RecastParts {
    rcHeightfield* heightfield = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastParts() {
        rcFreeHeightField(heightfield);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Tiles of 256 by 256 cells (25.6 m at the default cell size): small enough that the build's
// cost follows the scene's area and that workers share the work of a level, large enough that
// the border each tile builds again is a small part of it and that routes cross few tile edges
// (each cuts polygons, and more polygons make path queries slower).
constexpr int kTileCells = 256;
// Tiles and polygons share the 22 bits of a polygon reference that the salt leaves.
constexpr int kReferenceBits = 22;
constexpr int kMaxTileBits = 14;
// Goes into every hash: raise it when a change to the build makes other tiles of the same input,
// so that every baked file reads as stale.
constexpr std::uint64_t kBuildVersion = 1;

// The grid is aligned with the world's origin and each tile's height range comes from its own
// triangles, so that a tile's result depends on nothing but the triangles that reach it and the
// settings: the same tile of a scene comes out the same whatever other scenes are loaded, and a
// baked tile can stand in for it.
struct TileGrid {
    rcConfig cfg{};       // of one tile, without its position
    int firstColumn = 0;  // tile coordinates of the first tile of the grid
    int firstRow = 0;
    int columns = 0;
    int rows = 0;
    float tileSize = 0.0f;
    float border = 0.0f;  // world units each tile reaches into its neighbours
};

struct TileData {
    unsigned char* data = nullptr;  // dtAlloc'd; null for a tile with nothing to walk on
    int size = 0;
    int polygons = 0;
    std::uint64_t inputHash = 0;
    bool reached = false;  // some triangle reaches the tile
    bool baked = false;
    std::string error;
};

int BitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) {
        ++bits;
    }
    return bits;
}

// Adds what a build reads of the settings and of one triangle to a hash.
void HashSettings(Hasher& h, const BuildSettings& s) {
    for (float v :
         {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.minRegionArea}) {
        h.Value(v);
    }
}
void HashTriangle(Hasher& h, const BuildInput& input, int t) {
    for (int k = 0; k < 3; ++k) {
        h.Bytes(&input.vertices[static_cast<size_t>(input.triangles[3 * t + k]) * 3],
                3 * sizeof(float));
    }
    h.Value(input.areas[static_cast<size_t>(t)]);
}

std::uint64_t TileHash(const BuildInput& input, int x, int z, const std::vector<int>& picked) {
    Hasher h;
    h.Value(kBuildVersion);
    HashSettings(h, input.settings);
    h.Value(x);
    h.Value(z);
    h.Value(picked.size());
    for (int t : picked) {
        HashTriangle(h, input, t);
    }
    return h.Hash();
}

TileGrid GridOf(const BuildInput& input) {
    const BuildSettings& s = input.settings;
    TileGrid grid;
    rcConfig& cfg = grid.cfg;
    cfg.cs = s.cellSize;
    cfg.ch = s.cellSize * 0.5f;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.tileSize = kTileCells;
    // A tile sees this far past its edges, so that erosion by the agents' radius and the
    // regions along its edges come out as they would without the cut.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + 2 * cfg.borderSize;
    cfg.height = cfg.width;
    grid.tileSize = static_cast<float>(kTileCells) * cfg.cs;
    grid.border = static_cast<float>(cfg.borderSize) * cfg.cs;
    float bmin[3];
    float bmax[3];
    rcCalcBounds(input.vertices.data(), static_cast<int>(input.vertices.size() / 3), bmin, bmax);
    // Geometry beyond what the tile numbers can hold is clamped onto the edge tiles.
    const auto tileOf = [&](float v) {
        const float t = std::floor(v / grid.tileSize);
        return static_cast<int>(std::clamp(t, -1e6f, 1e6f));
    };
    grid.firstColumn = tileOf(bmin[0]);
    grid.firstRow = tileOf(bmin[2]);
    grid.columns = tileOf(bmax[0]) - grid.firstColumn + 1;
    grid.rows = tileOf(bmax[2]) - grid.firstRow + 1;
    return grid;
}

// The triangles that reach into each tile with its border, by tile (row-major).
std::vector<std::vector<int>> TrianglesByTile(const BuildInput& input, const TileGrid& grid) {
    std::vector<std::vector<int>> result(static_cast<size_t>(grid.columns) *
                                         static_cast<size_t>(grid.rows));
    const auto tileOf = [&](float v, int first, int count) {
        const float t = std::floor(v / grid.tileSize) - static_cast<float>(first);
        return static_cast<int>(std::clamp(t, 0.0f, static_cast<float>(count - 1)));
    };
    for (int t = 0; t < input.TriangleCount(); ++t) {
        float lo[2] = {1e30f, 1e30f};
        float hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* v = &input.vertices[static_cast<size_t>(input.triangles[3 * t + k]) * 3];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        const int x0 = tileOf(lo[0] - grid.border, grid.firstColumn, grid.columns);
        const int x1 = tileOf(hi[0] + grid.border, grid.firstColumn, grid.columns);
        const int z0 = tileOf(lo[1] - grid.border, grid.firstRow, grid.rows);
        const int z1 = tileOf(hi[1] + grid.border, grid.firstRow, grid.rows);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                result[static_cast<size_t>(z * grid.columns + x)].push_back(t);
            }
        }
    }
    return result;
}

// Recast's pipeline on one tile: the triangles `picked` rasterised into the tile and its
// border, then Detour's data for the tile at (x, z).
TileData BuildTile(const BuildInput& input, const TileGrid& grid, int x, int z,
                   const std::vector<int>& picked) {
    TileData tile;
    if (picked.empty()) {
        return tile;
    }
    rcConfig cfg = grid.cfg;
    cfg.bmin[0] = static_cast<float>(x) * grid.tileSize - grid.border;
    cfg.bmin[2] = static_cast<float>(z) * grid.tileSize - grid.border;
    cfg.bmax[0] = static_cast<float>(x + 1) * grid.tileSize + grid.border;
    cfg.bmax[2] = static_cast<float>(z + 1) * grid.tileSize + grid.border;
    cfg.bmin[1] = 1e30f;
    cfg.bmax[1] = -1e30f;

    std::vector<int> triangles;
    std::vector<unsigned char> areas;
    triangles.reserve(picked.size() * 3);
    areas.reserve(picked.size());
    for (int t : picked) {
        for (int k = 0; k < 3; ++k) {
            const int v = input.triangles[static_cast<size_t>(3 * t + k)];
            triangles.push_back(v);
            const float y = input.vertices[static_cast<size_t>(v) * 3 + 1];
            cfg.bmin[1] = std::min(cfg.bmin[1], y);
            cfg.bmax[1] = std::max(cfg.bmax[1], y);
        }
        areas.push_back(input.areas[static_cast<size_t>(t)]);
    }
    const int vertexCount = static_cast<int>(input.vertices.size() / 3);

    rcContext context(false);
    RecastParts parts;
    parts.heightfield = rcAllocHeightfield();
    if (parts.heightfield == nullptr ||
        !rcCreateHeightfield(&context, *parts.heightfield, cfg.width, cfg.height, cfg.bmin,
                             cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&context, input.vertices.data(), vertexCount, triangles.data(),
                              areas.data(), static_cast<int>(areas.size()), *parts.heightfield,
                              cfg.walkableClimb)) {
        tile.error = "the geometry could not be rasterised";
        return tile;
    }
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *parts.heightfield);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *parts.heightfield);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *parts.heightfield);

    parts.compact = rcAllocCompactHeightfield();
    parts.contours = rcAllocContourSet();
    parts.polys = rcAllocPolyMesh();
    parts.detail = rcAllocPolyMeshDetail();
    if (parts.compact == nullptr || parts.contours == nullptr || parts.polys == nullptr ||
        parts.detail == nullptr ||
        !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb,
                                   *parts.heightfield, *parts.compact) ||
        !rcErodeWalkableArea(&context, cfg.walkableRadius, *parts.compact) ||
        !rcBuildDistanceField(&context, *parts.compact) ||
        !rcBuildRegions(&context, *parts.compact, cfg.borderSize, cfg.minRegionArea,
                        cfg.mergeRegionArea) ||
        !rcBuildContours(&context, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                         *parts.contours) ||
        !rcBuildPolyMesh(&context, *parts.contours, cfg.maxVertsPerPoly, *parts.polys) ||
        !rcBuildPolyMeshDetail(&context, *parts.polys, *parts.compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *parts.detail)) {
        tile.error = "the mesh could not be built from the geometry";
        return tile;
    }
    if (parts.polys->npolys == 0) {
        return tile;
    }
    if (parts.polys->nverts >= 0xffff) {
        tile.error = "the mesh has too many vertices for the cell size";
        return tile;
    }
    for (int i = 0; i < parts.polys->npolys; ++i) {
        const int area = parts.polys->areas[i] - 1;  // Recast ids are 1 + the area index
        parts.polys->flags[i] = AreaFlag(std::clamp(area, 0, NavMesh::kMaxAreas - 1));
    }

    const BuildSettings& s = input.settings;
    dtNavMeshCreateParams params{};
    params.verts = parts.polys->verts;
    params.vertCount = parts.polys->nverts;
    params.polys = parts.polys->polys;
    params.polyAreas = parts.polys->areas;
    params.polyFlags = parts.polys->flags;
    params.polyCount = parts.polys->npolys;
    params.nvp = parts.polys->nvp;
    params.detailMeshes = parts.detail->meshes;
    params.detailVerts = parts.detail->verts;
    params.detailVertsCount = parts.detail->nverts;
    params.detailTris = parts.detail->tris;
    params.detailTriCount = parts.detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = x;
    params.tileY = z;
    params.tileLayer = 0;
    rcVcopy(params.bmin, parts.polys->bmin);
    rcVcopy(params.bmax, parts.polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &tile.data, &tile.size)) {
        tile.error = "the mesh data could not be made";
        return tile;
    }
    tile.polygons = parts.polys->npolys;
    return tile;
}

// Baked tiles by their place and the hash of their input.
using BakedTiles = std::map<std::tuple<int, int, std::uint64_t>, const BakedTile*>;

// A copy of a baked tile in memory of Detour's, which the mesh will own.
TileData FromBaked(const BakedTile& baked) {
    TileData tile;
    tile.inputHash = baked.inputHash;
    tile.baked = true;
    if (baked.data.empty()) {
        return tile;  // baked without anything to walk on
    }
    tile.data = static_cast<unsigned char*>(dtAlloc(baked.data.size(), DT_ALLOC_PERM));
    if (tile.data == nullptr) {
        tile.error = "there was not enough memory for a baked tile";
        return tile;
    }
    std::memcpy(tile.data, baked.data.data(), baked.data.size());
    tile.size = static_cast<int>(baked.data.size());
    tile.polygons = reinterpret_cast<const dtMeshHeader*>(tile.data)->polyCount;
    return tile;
}

// Builds or takes from `baked` every tile, on a worker for every core but one (the calling
// thread among them); tiles are independent, so their order does not change the result.
std::vector<TileData> BuildTiles(const BuildInput& input, const TileGrid& grid,
                                 const BakedTiles& baked, int maxPolygons) {
    const std::vector<std::vector<int>> byTile = TrianglesByTile(input, grid);
    std::vector<TileData> tiles(byTile.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < tiles.size(); i = next++) {
            const int x = grid.firstColumn + static_cast<int>(i) % grid.columns;
            const int z = grid.firstRow + static_cast<int>(i) / grid.columns;
            if (byTile[i].empty()) {
                continue;
            }
            const std::uint64_t hash = TileHash(input, x, z, byTile[i]);
            const auto found = baked.find({x, z, hash});
            // A tile with more polygons than this mesh's references can number is built
            // instead; only a file made to look right has one.
            if (found != baked.end() &&
                (found->second->data.empty() ||
                 reinterpret_cast<const dtMeshHeader*>(found->second->data.data())->polyCount <=
                     maxPolygons)) {
                tiles[i] = FromBaked(*found->second);
            } else {
                tiles[i] = BuildTile(input, grid, x, z, byTile[i]);
                tiles[i].inputHash = hash;
            }
            tiles[i].reached = true;
        }
    };
    // One core is left to the main thread, which goes on running frames while the mesh builds:
    // with a worker on every core, the frame that starts a build is held up by its own workers.
    const size_t workers = std::max(2u, std::thread::hardware_concurrency()) - 1;
    std::vector<std::thread> helpers;
    try {
        for (size_t i = 1; i < std::min(workers, tiles.size()); ++i) {
            helpers.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // No more threads to be had (a browser page without threads has none): the ones
        // running, this one among them, do all the tiles.
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    return tiles;
}

void Release(std::vector<TileData>& tiles) {
    for (TileData& tile : tiles) {
        dtFree(tile.data);
        tile.data = nullptr;
    }
}

// The tiles of `input`, or the reason they cannot make a mesh.
Result<std::vector<TileData>> AllTiles(const BuildInput& input, const BakedTiles& baked,
                                       TileGrid& grid, int& tileBits) {
    grid = GridOf(input);
    tileBits = BitsFor(grid.columns * grid.rows);
    if (grid.columns > (1 << kMaxTileBits) || grid.rows > (1 << kMaxTileBits) ||
        tileBits > kMaxTileBits) {
        return Error("the scenes are too large for the cell size");
    }
    const int maxPolygons = 1 << (kReferenceBits - tileBits);
    std::vector<TileData> tiles = BuildTiles(input, grid, baked, maxPolygons);
    for (const TileData& tile : tiles) {
        if (!tile.error.empty() || tile.polygons > maxPolygons) {
            Release(tiles);
            return Error(tile.error.empty() ? "a tile has too many polygons for the cell size"
                                            : tile.error);
        }
    }
    return tiles;
}

// Reads the scenes' baked files and notes what became of each: one line for a file that is
// missing, damaged or baked from other geometry.
std::vector<BakedMesh> ReadBakedFiles(const BuildInput& input,
                                      std::vector<std::pair<LogLevel, std::string>>& notes) {
    std::vector<BakedMesh> files;
    for (const SceneGeometry& scene : input.scenes) {
        if (scene.bakedFile.empty() || scene.firstTriangle == scene.endTriangle) {
            continue;
        }
        const std::string name = Quoted(scene.bakedFile);
        auto read = ReadWholeFile(scene.bakedFile, kMostBakedFileBytes);
        if (auto* failure = std::get_if<FileReadFailure>(&read)) {
            if (failure->problem == FileReadProblem::Missing) {
                notes.emplace_back(LogLevel::Info,
                                   "Navigation: no baked mesh " + name +
                                       "; the scene's tiles are built (scripts/bake-navmesh "
                                       "bakes them)");
            } else {
                notes.emplace_back(LogLevel::Warning, "Navigation: the baked mesh " + name + " " +
                                                          failure->what +
                                                          "; the scene's tiles are built");
            }
            continue;
        }
        Result<BakedMesh> parsed = ParseBakedMesh(std::get<std::string>(read));
        if (!parsed) {
            notes.emplace_back(LogLevel::Warning, "Navigation: the baked mesh " + name +
                                                      " is damaged (" + parsed.Error() +
                                                      "); the scene's tiles are built");
            continue;
        }
        if (parsed.Value().sceneHash != SceneHash(input, scene)) {
            // Tiles that still match are used all the same: each is checked by its own hash.
            notes.emplace_back(LogLevel::Info,
                               "Navigation: the baked mesh " + name +
                                   " is stale (the scene's geometry or navigation settings are "
                                   "not those it was baked from); the tiles that changed are "
                                   "built (scripts/bake-navmesh bakes them again)");
        }
        files.push_back(std::move(parsed).Value());
    }
    return files;
}

}  // namespace

std::filesystem::path BakedFileOf(const std::filesystem::path& sceneFile) {
    if (sceneFile.empty()) {
        return {};
    }
    std::filesystem::path baked = sceneFile;
    return baked.replace_extension(".navmesh");
}

std::uint64_t SceneHash(const BuildInput& input, const SceneGeometry& scene) {
    Hasher h;
    h.Value(kBuildVersion);
    h.Value(scene.ownSettings.has_value());
    if (scene.ownSettings.has_value()) {
        HashSettings(h, *scene.ownSettings);
    }
    h.Value(scene.endTriangle - scene.firstTriangle);
    for (int t = scene.firstTriangle; t < scene.endTriangle; ++t) {
        HashTriangle(h, input, t);
    }
    return h.Hash();
}

Result<BuiltMesh> BuildNavMesh(const BuildInput& input) {
    BuiltMesh built;
    built.settings = input.settings;
    if (input.TriangleCount() == 0) {
        return built;
    }
    const std::vector<BakedMesh> files = ReadBakedFiles(input, built.notes);
    BakedTiles baked;
    for (const BakedMesh& file : files) {
        for (const BakedTile& tile : file.tiles) {
            baked.emplace(std::make_tuple(tile.x, tile.z, tile.inputHash), &tile);
        }
    }
    TileGrid grid;
    int tileBits = 0;
    Result<std::vector<TileData>> made = AllTiles(input, baked, grid, tileBits);
    if (!made) {
        return Error(made.Error());
    }
    std::vector<TileData>& tiles = made.Value();
    for (const TileData& tile : tiles) {
        (tile.baked ? built.tilesBaked : built.tilesBuilt) += tile.reached ? 1 : 0;
    }
    if (std::none_of(tiles.begin(), tiles.end(), [](const TileData& t) { return t.data; })) {
        return built;
    }

    dtNavMeshParams params{};
    params.tileWidth = grid.tileSize;
    params.tileHeight = grid.tileSize;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (kReferenceBits - tileBits);
    NavMeshPtr mesh(dtAllocNavMesh());
    if (mesh == nullptr || dtStatusFailed(mesh->init(&params))) {
        Release(tiles);
        return Error("the mesh could not be set up");
    }
    for (TileData& tile : tiles) {
        if (tile.data == nullptr) {
            continue;
        }
        if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            Release(tiles);
            return Error("the mesh could not be set up");
        }
        tile.data = nullptr;  // the mesh owns it now
    }
    built.mesh = std::move(mesh);
    return built;
}

Result<BakedMesh> BakeTiles(const BuildInput& input, size_t scene) {
    BakedMesh baked;
    if (scene >= input.scenes.size()) {
        return baked;
    }
    const SceneGeometry& own = input.scenes[scene];
    baked.sceneHash = SceneHash(input, own);
    if (own.firstTriangle == own.endTriangle) {
        return baked;
    }
    TileGrid grid;
    int tileBits = 0;
    Result<std::vector<TileData>> made = AllTiles(input, {}, grid, tileBits);
    if (!made) {
        return Error(made.Error());
    }
    const std::vector<std::vector<int>> byTile = TrianglesByTile(input, grid);
    for (size_t i = 0; i < made.Value().size(); ++i) {
        const TileData& tile = made.Value()[i];
        const bool reachedByScene = std::any_of(byTile[i].begin(), byTile[i].end(), [&](int t) {
            return t >= own.firstTriangle && t < own.endTriangle;
        });
        if (!tile.reached || !reachedByScene) {
            continue;
        }
        BakedTile out;
        out.x = grid.firstColumn + static_cast<int>(i) % grid.columns;
        out.z = grid.firstRow + static_cast<int>(i) / grid.columns;
        out.inputHash = tile.inputHash;
        out.data.assign(tile.data, tile.data + tile.size);
        baked.tiles.push_back(std::move(out));
    }
    Release(made.Value());
    return baked;
}

}  // namespace engine::nav_detail
