#pragma once

// The navigation mesh build: gathering a world's geometry on the main thread, and turning it
// into a Detour mesh on any thread, and the baked files that keep built tiles. Only the navigation
// module includes this header (and, to reach the baked files' reader, its tests and fuzz target).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Scene;
class World;
}  // namespace engine

namespace engine::nav_detail {

/// The build's settings, clamped into ranges Recast accepts.
struct BuildSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentClimb = 0.35f;
    float agentSlope = 45.0f;
    float cellSize = 0.1f;
    float minRegionArea = 1.0f;
};

/// What one scene gave the build: the input's triangles [firstTriangle, endTriangle).
struct SceneGeometry {
    /// The scene's baked mesh, beside its file; empty for a scene made in code.
    std::filesystem::path bakedFile;
    int firstTriangle = 0;
    int endTriangle = 0;
    /// The scene's own NavMeshSettings, clamped; none when it has no enabled one.
    std::optional<BuildSettings> ownSettings;
};

/// World-space triangles with the area of each: a Recast area id (1 + the area index for
/// walkable surfaces, 0 for surfaces that only block).
struct BuildInput {
    BuildSettings settings;
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle
    std::vector<unsigned char> areas;
    std::vector<SceneGeometry> scenes;  // in the order their triangles come

    int TriangleCount() const { return static_cast<int>(areas.size()); }
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct BuiltMesh {
    BuildSettings settings;
    NavMeshPtr mesh;     // null when there was nothing to walk on
    int tilesBaked = 0;  // taken from baked files
    int tilesBuilt = 0;
    /// Lines for the log, written by the main thread when the mesh is put in place: what the
    /// build made of the scenes' baked files.
    std::vector<std::pair<LogLevel, std::string>> notes;
};

/// One tile of a baked mesh: Detour's data for the tile at (x, z) of the world-aligned grid, and
/// the hash of everything its build read.
struct BakedTile {
    int x = 0;
    int z = 0;
    std::uint64_t inputHash = 0;
    std::vector<unsigned char> data;
};

/// A scene's baked mesh: every tile its geometry reaches, built from the scene alone.
struct BakedMesh {
    std::uint64_t sceneHash = 0;  // SceneHash of the scene as it was baked
    std::vector<BakedTile> tiles;
};

/// FNV-1a, 64 bits, over bytes: the hashes of build inputs and the check sum of baked files.
class Hasher {
public:
    void Bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash_ = (hash_ ^ bytes[i]) * 0x100000001b3ull;
        }
    }
    /// A value's bytes. Baked files are read on other platforms than the one that baked them:
    /// give only types of the same width everywhere (not size_t, 4 bytes in WebAssembly).
    template <class T>
    void Value(T value) {
        Bytes(&value, sizeof value);
    }
    std::uint64_t Hash() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

/// Steps per metre of the grid every gathered vertex is rounded onto. The transforms that place
/// geometry differ in their last bits from one maths library or compiler to another; on the grid
/// the same scene gives the same triangles, so a mesh baked on one machine is taken on another.
constexpr float kVertexGrid = 1024.0f;
/// `v` rounded to the nearest step of kVertexGrid.
float SnapToGrid(float v);

/// Turns shapes into build triangles, their corners snapped to the vertex grid: each triangle
/// walkable in its area when its top faces up no steeper than the agents' slope, otherwise an
/// obstacle.
class GeometryCollector {
public:
    explicit GeometryCollector(BuildInput& input);

    /// World-space points and three indices per triangle, wound as the mesh builders wind.
    void Add(const std::vector<Vec3>& points, const std::vector<int>& indices, int area);
    /// Builder shapes centred on the origin of `toWorld`.
    void AddBox(Vec3 size, const Mat4& toWorld, int area);
    void AddSphere(float radius, const Mat4& toWorld, int area);
    /// Along the local Y axis of `toWorld`.
    void AddCapsule(float radius, float height, const Mat4& toWorld, int area);
    /// The meshes of the object's enabled MeshRenderers.
    void AddRenderers(const GameObject& object, int area);

private:
    BuildInput& input_;
    float cosSlope_ = 0.7f;
};

/// Where the baked mesh of the scene file `sceneFile` is kept: beside it, as `<name>.navmesh`.
/// Empty for an empty path.
std::filesystem::path BakedFileOf(const std::filesystem::path& sceneFile);

/// The geometry of the world's loaded scenes as the navigation mesh sees it.
BuildInput GatherGeometry(World& world);
/// The same, of the given scenes only, with their own settings (or the defaults).
BuildInput GatherGeometry(World& world, const std::vector<Scene*>& scenes);

/// The Recast and Detour build, in square tiles of a grid aligned with the world's origin,
/// built side by side on a thread for every core but one; returns when all are done.
/// A tile whose input hashes as a tile of a scene's baked file did is taken from the file
/// instead of being built. Never throws for odd geometry or files: what cannot be built gives
/// the reason instead; geometry with no triangles gives a mesh without polygons.
Result<BuiltMesh> BuildNavMesh(const BuildInput& input);

/// BuildNavMesh a piece at a time on the calling thread, for builds in slices (LoadBudget): each
/// scene's baked file, then each tile, taken from a file in one piece or built one stage of
/// Recast's pipeline at a time (a batch of triangles rasterised, the regions, the contours, ...),
/// then the mesh. The outcome is BuildNavMesh's.
class SlicedBuild {
public:
    /// What a stage of a tile's build costs in LoadBudget units; a baked tile costs one.
    static constexpr int kTileStageUnits = 8;

    explicit SlicedBuild(BuildInput input);
    ~SlicedBuild();
    SlicedBuild(const SlicedBuild&) = delete;
    SlicedBuild& operator=(const SlicedBuild&) = delete;

    bool Done() const;
    /// Does the next piece; its cost in units, 0 when done.
    int Step();
    /// The outcome, once Done(); called once.
    Result<BuiltMesh> Take();

private:
    struct Steps;
    std::unique_ptr<Steps> steps_;
};

/// Builds the tiles of `input` that the triangles of its scene `scene` reach, for that scene's
/// baked file; the file's scene hash is that scene's.
Result<BakedMesh> BakeTiles(const BuildInput& input, size_t scene = 0);
/// The hash of what a scene gives the build: its own settings and its triangles.
std::uint64_t SceneHash(const BuildInput& input, const SceneGeometry& scene);

/// The bytes of a baked file, and back. Parsing checks every count and index that Detour
/// would follow, so that a damaged or hostile file is refused rather than read out of bounds;
/// the error says what is wrong, without the file's name.
std::string SerializeBakedMesh(const BakedMesh& baked);
Result<BakedMesh> ParseBakedMesh(std::string_view bytes);
/// The largest baked file that is read.
constexpr std::uint64_t kMostBakedFileBytes = std::uint64_t{64} << 20;

/// The Detour polygon flag of an area index, and the flags of an area mask.
inline unsigned short AreaFlag(int area) {
    return static_cast<unsigned short>(1u << area);
}
unsigned short FlagsOfMask(int areaMask);

}  // namespace engine::nav_detail
