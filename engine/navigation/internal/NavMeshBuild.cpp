#include "engine/navigation/internal/NavMeshBuild.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <variant>

#include "engine/animation/Animator.h"
#include "engine/core/Assert.h"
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

// The defaults describe an object that no modifier governs: its colliders count as walkable ground
// and its renderers are left out.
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
        // A modifier that is disabled, or sits on an ancestor without applyToChildren, does not
        // end the search; the walk goes on to the next parent.
        if (modifier == nullptr || !modifier->enabled() || (!own && !modifier->applyToChildren)) {
            continue;
        }
        // The deciding modifier stands alone and nothing is merged from those above it. If it does
        // not override the area, the object is plain walkable even when a higher modifier sets
        // another area. An area index out of range is ignored in the same way.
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
    // Mirrored objects have negative scale; sizes need its magnitude.
    const Vec3 scale = glm::abs(t.lossyScale());
    const float largest = std::max({scale.x, scale.y, scale.z});
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            // The box goes through the full matrix, so its size is passed unscaled. The sphere and
            // capsule below get a matrix without scale and have it multiplied into their
            // dimensions instead.
            out.AddBox(shape.size,
                       t.localToWorldMatrix() * glm::translate(Mat4(1.0f), shape.center), area);
            break;
        case ColliderShape::Kind::Sphere:
            // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at
            // scale (1, 2, 3) becomes 1.5.
            out.AddSphere(shape.radius * largest,
                          glm::translate(Mat4(1.0f), t.TransformPoint(shape.center)) *
                              glm::mat4_cast(t.rotation()),
                          area);
            break;
        case ColliderShape::Kind::Capsule: {
            // Clamped because the axis indexes the scale vector on the next line.
            const int axis = std::clamp(shape.direction, 0, 2);
            const float along = scale[axis];
            // The radius follows the larger of the two scales across the axis. A capsule along Y
            // with radius 0.5 and height 2 at scale (2, 3, 1) becomes radius 1 and height 6.
            float across = 0.0f;
            for (int i = 0; i < 3; ++i) {
                across = i == axis ? across : std::max(across, scale[i]);
            }
            // The builder's capsule runs along Y; turn it onto the collider's axis.
            Quat toAxis(1.0f, 0.0f, 0.0f, 0.0f);
            // Turning by -90 degrees about Z takes +Y to +X, and by 90 degrees about X takes +Y to
            // +Z; a Y capsule keeps the identity.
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
            // Points keep their order, so the collider's triangle indices can be reused as they
            // are.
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
    // The order matters: the clamped cell size is the lower bound for the height, and the clamped
    // height is the upper bound for the climb. A climb of 3 with a height of 2 ends up as 2.
    s.cellSize = clamp(s.cellSize, defaults.cellSize, 0.02f, 1.0f);
    s.agentRadius = clamp(s.agentRadius, defaults.agentRadius, 0.0f, 10.0f);
    s.agentHeight = clamp(s.agentHeight, defaults.agentHeight, s.cellSize, 20.0f);
    s.agentClimb = clamp(s.agentClimb, defaults.agentClimb, 0.0f, s.agentHeight);
    s.agentSlope = clamp(s.agentSlope, defaults.agentSlope, 0.0f, 89.0f);
    s.minRegionArea = clamp(s.minRegionArea, defaults.minRegionArea, 0.0f, 10000.0f);
    return s;
}

}  // namespace

// Detour keeps 16 flag bits per polygon, so higher mask bits are dropped. A mask of -1 becomes
// 0xffff and matches every flag.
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
    RecastParts() = default;
    RecastParts(const RecastParts&) = delete;
    RecastParts& operator=(const RecastParts&) = delete;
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
constexpr std::uint64_t kBuildVersion = 2;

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
    h.Value(static_cast<std::uint64_t>(picked.size()));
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

// Triangles rasterised in one stage of a tile's build: a stage of a build in slices stays short.
constexpr size_t kRasterBatch = 2048;

// Recast's pipeline on one tile, one stage at a time: the triangles `picked` rasterised into the
// tile and its border (in batches, in their order, which gives the heightfield one call would),
// the filters, the compact heightfield and the erosion by the agents' radius, the distance field,
// the regions, the contours, the polygons, their detail, then Detour's data for the tile at
// (x, z). A stage that fails ends the build with the reason in the tile's error.
class TileBuild {
public:
    TileBuild(const BuildInput& input, const TileGrid& grid, int x, int z,
              const std::vector<int>& picked)
        : input_(input), x_(x), z_(z), cfg_(grid.cfg) {
        if (picked.empty()) {
            stage_ = Stage::Done;
            return;
        }
        cfg_.bmin[0] = static_cast<float>(x) * grid.tileSize - grid.border;
        cfg_.bmin[2] = static_cast<float>(z) * grid.tileSize - grid.border;
        cfg_.bmax[0] = static_cast<float>(x + 1) * grid.tileSize + grid.border;
        cfg_.bmax[2] = static_cast<float>(z + 1) * grid.tileSize + grid.border;
        cfg_.bmin[1] = 1e30f;
        cfg_.bmax[1] = -1e30f;
        triangles_.reserve(picked.size() * 3);
        areas_.reserve(picked.size());
        for (int t : picked) {
            for (int k = 0; k < 3; ++k) {
                const int v = input.triangles[static_cast<size_t>(3 * t + k)];
                triangles_.push_back(v);
                const float y = input.vertices[static_cast<size_t>(v) * 3 + 1];
                cfg_.bmin[1] = std::min(cfg_.bmin[1], y);
                cfg_.bmax[1] = std::max(cfg_.bmax[1], y);
            }
            areas_.push_back(input.areas[static_cast<size_t>(t)]);
        }
    }

    bool Done() const { return stage_ == Stage::Done; }
    TileData Take() { return std::move(tile_); }

    void Step() {
        switch (stage_) {
            case Stage::Rasterize:
                Rasterize();
                return;
            case Stage::Filter:
                rcFilterLowHangingWalkableObstacles(&context_, cfg_.walkableClimb,
                                                    *parts_.heightfield);
                rcFilterLedgeSpans(&context_, cfg_.walkableHeight, cfg_.walkableClimb,
                                   *parts_.heightfield);
                rcFilterWalkableLowHeightSpans(&context_, cfg_.walkableHeight, *parts_.heightfield);
                stage_ = Stage::Compact;
                return;
            case Stage::Compact:
                parts_.compact = rcAllocCompactHeightfield();
                parts_.contours = rcAllocContourSet();
                parts_.polys = rcAllocPolyMesh();
                parts_.detail = rcAllocPolyMeshDetail();
                Next(parts_.compact != nullptr && parts_.contours != nullptr &&
                         parts_.polys != nullptr && parts_.detail != nullptr &&
                         rcBuildCompactHeightfield(&context_, cfg_.walkableHeight,
                                                   cfg_.walkableClimb, *parts_.heightfield,
                                                   *parts_.compact) &&
                         rcErodeWalkableArea(&context_, cfg_.walkableRadius, *parts_.compact),
                     Stage::Distance);
                return;
            case Stage::Distance:
                Next(rcBuildDistanceField(&context_, *parts_.compact), Stage::Regions);
                return;
            case Stage::Regions:
                Next(rcBuildRegions(&context_, *parts_.compact, cfg_.borderSize, cfg_.minRegionArea,
                                    cfg_.mergeRegionArea),
                     Stage::Contours);
                return;
            case Stage::Contours:
                Next(rcBuildContours(&context_, *parts_.compact, cfg_.maxSimplificationError,
                                     cfg_.maxEdgeLen, *parts_.contours),
                     Stage::Polygons);
                return;
            case Stage::Polygons:
                Next(rcBuildPolyMesh(&context_, *parts_.contours, cfg_.maxVertsPerPoly,
                                     *parts_.polys),
                     Stage::Detail);
                return;
            case Stage::Detail:
                Next(rcBuildPolyMeshDetail(&context_, *parts_.polys, *parts_.compact,
                                           cfg_.detailSampleDist, cfg_.detailSampleMaxError,
                                           *parts_.detail),
                     Stage::Create);
                return;
            case Stage::Create:
                Create();
                stage_ = Stage::Done;
                return;
            case Stage::Done:
                return;
        }
    }

private:
    enum class Stage {
        Rasterize,
        Filter,
        Compact,
        Distance,
        Regions,
        Contours,
        Polygons,
        Detail,
        Create,
        Done
    };

    void Next(bool built, Stage next) {
        if (built) {
            stage_ = next;
        } else {
            tile_.error = "the mesh could not be built from the geometry";
            stage_ = Stage::Done;
        }
    }

    void Rasterize() {
        if (parts_.heightfield == nullptr) {
            parts_.heightfield = rcAllocHeightfield();
            if (parts_.heightfield == nullptr ||
                !rcCreateHeightfield(&context_, *parts_.heightfield, cfg_.width, cfg_.height,
                                     cfg_.bmin, cfg_.bmax, cfg_.cs, cfg_.ch)) {
                tile_.error = "the geometry could not be rasterised";
                stage_ = Stage::Done;
                return;
            }
        }
        const size_t count = std::min(kRasterBatch, areas_.size() - rasterised_);
        const int vertexCount = static_cast<int>(input_.vertices.size() / 3);
        if (!rcRasterizeTriangles(&context_, input_.vertices.data(), vertexCount,
                                  triangles_.data() + 3 * rasterised_, areas_.data() + rasterised_,
                                  static_cast<int>(count), *parts_.heightfield,
                                  cfg_.walkableClimb)) {
            tile_.error = "the geometry could not be rasterised";
            stage_ = Stage::Done;
            return;
        }
        rasterised_ += count;
        if (rasterised_ == areas_.size()) {
            stage_ = Stage::Filter;
        }
    }

    void Create() {
        if (parts_.polys->npolys == 0) {
            return;
        }
        if (parts_.polys->nverts >= 0xffff) {
            tile_.error = "the mesh has too many vertices for the cell size";
            return;
        }
        for (int i = 0; i < parts_.polys->npolys; ++i) {
            const int area = parts_.polys->areas[i] - 1;  // Recast ids are 1 + the area index
            parts_.polys->flags[i] = AreaFlag(std::clamp(area, 0, NavMesh::kMaxAreas - 1));
        }
        const BuildSettings& s = input_.settings;
        dtNavMeshCreateParams params{};
        params.verts = parts_.polys->verts;
        params.vertCount = parts_.polys->nverts;
        params.polys = parts_.polys->polys;
        params.polyAreas = parts_.polys->areas;
        params.polyFlags = parts_.polys->flags;
        params.polyCount = parts_.polys->npolys;
        params.nvp = parts_.polys->nvp;
        params.detailMeshes = parts_.detail->meshes;
        params.detailVerts = parts_.detail->verts;
        params.detailVertsCount = parts_.detail->nverts;
        params.detailTris = parts_.detail->tris;
        params.detailTriCount = parts_.detail->ntris;
        params.walkableHeight = s.agentHeight;
        params.walkableRadius = s.agentRadius;
        params.walkableClimb = s.agentClimb;
        params.tileX = x_;
        params.tileY = z_;
        params.tileLayer = 0;
        rcVcopy(params.bmin, parts_.polys->bmin);
        rcVcopy(params.bmax, parts_.polys->bmax);
        params.cs = cfg_.cs;
        params.ch = cfg_.ch;
        params.buildBvTree = true;
        if (!dtCreateNavMeshData(&params, &tile_.data, &tile_.size)) {
            tile_.error = "the mesh data could not be made";
            return;
        }
        tile_.polygons = parts_.polys->npolys;
    }

    const BuildInput& input_;
    int x_;
    int z_;
    rcConfig cfg_;
    std::vector<int> triangles_;
    std::vector<unsigned char> areas_;
    size_t rasterised_ = 0;
    rcContext context_{false};
    RecastParts parts_;
    Stage stage_ = Stage::Rasterize;
    TileData tile_;
};

TileData BuildTile(const BuildInput& input, const TileGrid& grid, int x, int z,
                   const std::vector<int>& picked) {
    TileBuild build(input, grid, x, z, picked);
    while (!build.Done()) {
        build.Step();
    }
    return build.Take();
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

// The baked tile that can stand for the tile at (x, z) with this input, or nullptr. A tile with
// more polygons than this mesh's references can number is built instead; only a file made to
// look right has one.
const BakedTile* Usable(const BakedTiles& baked, int x, int z, std::uint64_t hash,
                        int maxPolygons) {
    const auto found = baked.find({x, z, hash});
    if (found == baked.end() ||
        (!found->second->data.empty() &&
         reinterpret_cast<const dtMeshHeader*>(found->second->data.data())->polyCount >
             maxPolygons)) {
        return nullptr;
    }
    return found->second;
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
            if (const BakedTile* found = Usable(baked, x, z, hash, maxPolygons)) {
                tiles[i] = FromBaked(*found);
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

// The grid of `input`'s tiles and the bits of a polygon reference that number them, or the
// reason they cannot make a mesh.
Result<void> LayOut(const BuildInput& input, TileGrid& grid, int& tileBits) {
    grid = GridOf(input);
    tileBits = BitsFor(grid.columns * grid.rows);
    if (grid.columns > (1 << kMaxTileBits) || grid.rows > (1 << kMaxTileBits) ||
        tileBits > kMaxTileBits) {
        return Error("the scenes are too large for the cell size");
    }
    return {};
}

int MostPolygons(int tileBits) {
    return 1 << (kReferenceBits - tileBits);
}

// The first tile that cannot go into the mesh gives the reason; the tiles are then released.
Result<void> CheckTiles(std::vector<TileData>& tiles, int tileBits) {
    for (const TileData& tile : tiles) {
        if (!tile.error.empty() || tile.polygons > MostPolygons(tileBits)) {
            const std::string reason =
                tile.error.empty() ? "a tile has too many polygons for the cell size" : tile.error;
            Release(tiles);
            return Error(reason);
        }
    }
    return {};
}

// Puts the checked tiles into a mesh of the grid's size; the tiles' data goes to the mesh.
Result<BuiltMesh> Assemble(BuiltMesh built, std::vector<TileData>& tiles, const TileGrid& grid,
                           int tileBits) {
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
    params.maxPolys = MostPolygons(tileBits);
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

// Reads a scene's baked file into `files` and notes what became of it: one line for a file that
// is missing, damaged or baked from other geometry.
void ReadBakedFile(const BuildInput& input, const SceneGeometry& scene,
                   std::vector<std::pair<LogLevel, std::string>>& notes,
                   std::vector<BakedMesh>& files) {
    if (scene.bakedFile.empty() || scene.firstTriangle == scene.endTriangle) {
        return;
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
        return;
    }
    Result<BakedMesh> parsed = ParseBakedMesh(std::get<std::string>(read));
    if (!parsed) {
        notes.emplace_back(LogLevel::Warning, "Navigation: the baked mesh " + name +
                                                  " is damaged (" + parsed.Error() +
                                                  "); the scene's tiles are built");
        return;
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

BakedTiles IndexBaked(const std::vector<BakedMesh>& files) {
    BakedTiles baked;
    for (const BakedMesh& file : files) {
        for (const BakedTile& tile : file.tiles) {
            baked.emplace(std::make_tuple(tile.x, tile.z, tile.inputHash), &tile);
        }
    }
    return baked;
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
    std::vector<BakedMesh> files;
    for (const SceneGeometry& scene : input.scenes) {
        ReadBakedFile(input, scene, built.notes, files);
    }
    TileGrid grid;
    int tileBits = 0;
    if (auto laid = LayOut(input, grid, tileBits); !laid) {
        return Error(laid.Error());
    }
    std::vector<TileData> tiles =
        BuildTiles(input, grid, IndexBaked(files), MostPolygons(tileBits));
    if (auto checked = CheckTiles(tiles, tileBits); !checked) {
        return Error(checked.Error());
    }
    return Assemble(std::move(built), tiles, grid, tileBits);
}

// ---- A build in slices ----

struct SlicedBuild::Steps {
    enum class Stage { Files, Grid, Tiles, Mesh, Finished };

    explicit Steps(BuildInput in) : input(std::move(in)) { built.settings = input.settings; }

    int Step() {
        switch (stage) {
            case Stage::Files:
                if (input.TriangleCount() == 0) {
                    Finish(std::move(built));
                } else if (nextScene < input.scenes.size()) {
                    ReadBakedFile(input, input.scenes[nextScene++], built.notes, files);
                } else {
                    baked = IndexBaked(files);
                    stage = Stage::Grid;
                }
                return 1;
            case Stage::Grid:
                if (auto laid = LayOut(input, grid, tileBits); !laid) {
                    Finish(Error(laid.Error()));
                } else {
                    byTile = TrianglesByTile(input, grid);
                    tiles.resize(byTile.size());
                    stage = Stage::Tiles;
                }
                return 1;
            case Stage::Tiles:
                return TileStep();
            case Stage::Mesh:
                if (auto checked = CheckTiles(tiles, tileBits); !checked) {
                    Finish(Error(checked.Error()));
                } else {
                    Finish(Assemble(std::move(built), tiles, grid, tileBits));
                }
                return 1 + static_cast<int>(tiles.size());
            case Stage::Finished:
                break;
        }
        return 0;
    }

    // The next tile taken from a baked file, or the next stage of the tile being built.
    int TileStep() {
        while (nextTile < tiles.size() && !building && byTile[nextTile].empty()) {
            ++nextTile;  // nothing reaches it
        }
        if (nextTile == tiles.size()) {
            stage = Stage::Mesh;
            return 1;
        }
        const int x = grid.firstColumn + static_cast<int>(nextTile) % grid.columns;
        const int z = grid.firstRow + static_cast<int>(nextTile) / grid.columns;
        TileData& tile = tiles[nextTile];
        if (!building) {
            hash = TileHash(input, x, z, byTile[nextTile]);
            if (const BakedTile* found = Usable(baked, x, z, hash, MostPolygons(tileBits))) {
                tile = FromBaked(*found);
                tile.reached = true;
                ++nextTile;
                return 1;
            }
            building.emplace(input, grid, x, z, byTile[nextTile]);
        }
        building->Step();
        if (building->Done()) {
            tile = building->Take();
            tile.inputHash = hash;
            tile.reached = true;
            building.reset();
            ++nextTile;
        }
        return SlicedBuild::kTileStageUnits;
    }

    void Finish(Result<BuiltMesh> result) {
        outcome.emplace(std::move(result));
        stage = Stage::Finished;
    }

    BuildInput input;
    BuiltMesh built;
    Stage stage = Stage::Files;
    size_t nextScene = 0;
    std::vector<BakedMesh> files;
    BakedTiles baked;
    TileGrid grid;
    int tileBits = 0;
    std::vector<std::vector<int>> byTile;
    std::vector<TileData> tiles;
    size_t nextTile = 0;
    std::uint64_t hash = 0;
    std::optional<TileBuild> building;
    std::optional<Result<BuiltMesh>> outcome;
};

SlicedBuild::SlicedBuild(BuildInput input) : steps_(std::make_unique<Steps>(std::move(input))) {
}

SlicedBuild::~SlicedBuild() {
    // Tiles made but not yet in a mesh belong to the build.
    if (steps_->stage != Steps::Stage::Finished) {
        Release(steps_->tiles);
    }
}

bool SlicedBuild::Done() const {
    return steps_->stage == Steps::Stage::Finished;
}

int SlicedBuild::Step() {
    return steps_->Step();
}

Result<BuiltMesh> SlicedBuild::Take() {
    KORAVELLE_ASSERT(steps_->outcome.has_value(), "Take() called before the build is Done()");
    Result<BuiltMesh> result = std::move(*steps_->outcome);
    steps_->outcome.reset();
    return result;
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
    if (auto laid = LayOut(input, grid, tileBits); !laid) {
        return Error(laid.Error());
    }
    std::vector<TileData> tiles = BuildTiles(input, grid, {}, MostPolygons(tileBits));
    if (auto checked = CheckTiles(tiles, tileBits); !checked) {
        return Error(checked.Error());
    }
    const std::vector<std::vector<int>> byTile = TrianglesByTile(input, grid);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const TileData& tile = tiles[i];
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
    Release(tiles);
    return baked;
}

}  // namespace engine::nav_detail
