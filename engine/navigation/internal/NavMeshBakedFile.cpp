// The baked mesh file, `<scene>.navmesh`:
//
//   "KVNAVMSH"  u32 format version  u32 tile count  u64 scene hash
//   per tile:   i32 x  i32 z  u64 input hash  u32 byte count  Detour's tile data
//   u64 check sum (FNV-1a of every byte before it)
//
// Numbers are little-endian, as Detour's tile data is on every machine the game runs on. The
// check sum catches a file damaged on disk; the checks of each tile's counts and indices keep a
// file that was made to look right from leading Detour outside its data.

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/navigation/internal/NavMeshBuild.h"

namespace engine::nav_detail {
namespace {

static_assert(std::endian::native == std::endian::little,
              "baked navigation meshes are stored as the little-endian machines make them");

constexpr char kMagic[8] = {'K', 'V', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFormatVersion = 1;
// Far more than the tile numbers of a mesh can hold, and than a tile of 256 by 256 cells makes.
constexpr std::uint32_t kMostTiles = 1u << 14;
constexpr std::uint32_t kMostTileBytes = 16u << 20;
constexpr int kMostCount = 1 << 20;

template <class T>
void Put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads values off the front of the bytes; a read past the end fails and stays failed.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <class T>
    bool Take(T& value) {
        if (bytes_.size() - at_ < sizeof value) {
            return false;
        }
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }
    bool Take(size_t count, std::vector<unsigned char>& out) {
        if (bytes_.size() - at_ < count) {
            return false;
        }
        out.assign(bytes_.data() + at_, bytes_.data() + at_ + count);
        at_ += count;
        return true;
    }
    size_t Left() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

bool Finite(const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

// The parts of one tile's data, laid out as Detour lays them out (dtNavMesh::addTile).
struct TileLayout {
    const dtMeshHeader* header = nullptr;
    const float* verts = nullptr;
    const dtPoly* polys = nullptr;
    const dtPolyDetail* detailMeshes = nullptr;
    const float* detailVerts = nullptr;
    const unsigned char* detailTris = nullptr;
    const dtBVNode* bvTree = nullptr;
};

// Checks everything of a tile that Detour follows without checking: the sizes of its parts, and
// every index from one part into another. Empty when the tile is sound; what is wrong otherwise.
std::string CheckTile(const std::vector<unsigned char>& data, int x, int z) {
    if (data.size() < sizeof(dtMeshHeader)) {
        return "its header is cut short";
    }
    const auto* header = reinterpret_cast<const dtMeshHeader*>(data.data());
    if (header->magic != DT_NAVMESH_MAGIC || header->version != DT_NAVMESH_VERSION) {
        return "it is not a navigation tile of this version";
    }
    if (header->x != x || header->y != z || header->layer != 0) {
        return "it lies elsewhere than its place in the file";
    }
    for (int count :
         {header->polyCount, header->vertCount, header->maxLinkCount, header->detailMeshCount,
          header->detailVertCount, header->detailTriCount, header->bvNodeCount}) {
        if (count < 0 || count > kMostCount) {
            return "a count is out of range";
        }
    }
    if (header->offMeshConCount != 0 || header->offMeshBase != header->polyCount ||
        header->detailMeshCount != header->polyCount || header->vertCount > 0xffff) {
        return "its counts do not fit together";
    }
    if (!Finite(header->bmin, 3) || !Finite(header->bmax, 3) ||
        !std::isfinite(header->bvQuantFactor) || !std::isfinite(header->walkableHeight) ||
        !std::isfinite(header->walkableRadius) || !std::isfinite(header->walkableClimb)) {
        return "its bounds are not numbers";
    }
    const size_t sizes[] = {
        static_cast<size_t>(dtAlign4(sizeof(dtMeshHeader))),
        static_cast<size_t>(dtAlign4(sizeof(float) * 3 * header->vertCount)),
        static_cast<size_t>(dtAlign4(sizeof(dtPoly) * header->polyCount)),
        static_cast<size_t>(dtAlign4(sizeof(dtLink) * header->maxLinkCount)),
        static_cast<size_t>(dtAlign4(sizeof(dtPolyDetail) * header->detailMeshCount)),
        static_cast<size_t>(dtAlign4(sizeof(float) * 3 * header->detailVertCount)),
        static_cast<size_t>(dtAlign4(sizeof(unsigned char) * 4 * header->detailTriCount)),
        static_cast<size_t>(dtAlign4(sizeof(dtBVNode) * header->bvNodeCount)),
    };
    size_t offsets[std::size(sizes)] = {};
    size_t total = 0;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        offsets[i] = total;
        total += sizes[i];
    }
    if (total != data.size()) {
        return "its size does not match its counts";
    }
    TileLayout t;
    const unsigned char* base = data.data();
    t.verts = reinterpret_cast<const float*>(base + offsets[1]);
    t.polys = reinterpret_cast<const dtPoly*>(base + offsets[2]);
    t.detailMeshes = reinterpret_cast<const dtPolyDetail*>(base + offsets[4]);
    t.detailVerts = reinterpret_cast<const float*>(base + offsets[5]);
    t.detailTris = base + offsets[6];
    t.bvTree = reinterpret_cast<const dtBVNode*>(base + offsets[7]);
    if (!Finite(t.verts, 3 * header->vertCount) ||
        !Finite(t.detailVerts, 3 * header->detailVertCount)) {
        return "a vertex is not a number";
    }
    for (int p = 0; p < header->polyCount; ++p) {
        const dtPoly& poly = t.polys[p];
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON ||
            poly.getType() != DT_POLYTYPE_GROUND) {
            return "polygon " + std::to_string(p) + " is malformed";
        }
        for (int j = 0; j < poly.vertCount; ++j) {
            const unsigned short nei = poly.neis[j];
            const bool neighbourOk =
                nei == 0 || (nei & DT_EXT_LINK) != 0 || nei <= header->polyCount;
            if (poly.verts[j] >= header->vertCount || !neighbourOk) {
                return "polygon " + std::to_string(p) + " points outside the tile";
            }
        }
        const dtPolyDetail& detail = t.detailMeshes[p];
        // Detour finds the nearest point of a polygon on its detail triangles, and reads past
        // what it has when there are none.
        if (detail.triCount == 0) {
            return "the detail of polygon " + std::to_string(p) + " has no triangles";
        }
        if (std::uint64_t{detail.vertBase} + detail.vertCount >
                static_cast<std::uint64_t>(header->detailVertCount) ||
            std::uint64_t{detail.triBase} + detail.triCount >
                static_cast<std::uint64_t>(header->detailTriCount)) {
            return "the detail of polygon " + std::to_string(p) + " points outside the tile";
        }
        for (int k = 0; k < detail.triCount; ++k) {
            const unsigned char* tri = &t.detailTris[(detail.triBase + k) * 4];
            for (int v = 0; v < 3; ++v) {
                if (tri[v] >= poly.vertCount + detail.vertCount) {
                    return "the detail of polygon " + std::to_string(p) + " points outside it";
                }
            }
        }
    }
    for (int n = 0; n < header->bvNodeCount; ++n) {
        const int i = t.bvTree[n].i;
        // A leaf names a polygon; any other node says how many nodes to skip past it.
        if (i >= 0 ? i >= header->polyCount
                   : (i < -header->bvNodeCount || n - i > header->bvNodeCount)) {
            return "its search tree points outside the tile";
        }
    }
    return {};
}

}  // namespace

std::string SerializeBakedMesh(const BakedMesh& baked) {
    std::string out(kMagic, sizeof kMagic);
    Put(out, kFormatVersion);
    Put(out, static_cast<std::uint32_t>(baked.tiles.size()));
    Put(out, baked.sceneHash);
    for (const BakedTile& tile : baked.tiles) {
        Put(out, static_cast<std::int32_t>(tile.x));
        Put(out, static_cast<std::int32_t>(tile.z));
        Put(out, tile.inputHash);
        Put(out, static_cast<std::uint32_t>(tile.data.size()));
        out.append(reinterpret_cast<const char*>(tile.data.data()), tile.data.size());
    }
    Hasher sum;
    sum.Bytes(out.data(), out.size());
    Put(out, sum.Hash());
    return out;
}

Result<BakedMesh> ParseBakedMesh(std::string_view bytes) {
    constexpr size_t kSumBytes = sizeof(std::uint64_t);
    if (bytes.size() < sizeof kMagic + kSumBytes ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return Error("it is not a baked navigation mesh");
    }
    Hasher sum;
    sum.Bytes(bytes.data(), bytes.size() - kSumBytes);
    std::uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - kSumBytes, kSumBytes);
    if (stored != sum.Hash()) {
        return Error("its check sum does not match its bytes");
    }
    Reader in(bytes.substr(sizeof kMagic, bytes.size() - sizeof kMagic - kSumBytes));
    std::uint32_t version = 0;
    std::uint32_t count = 0;
    BakedMesh baked;
    if (!in.Take(version) || !in.Take(count) || !in.Take(baked.sceneHash)) {
        return Error("its header is cut short");
    }
    if (version != kFormatVersion) {
        return Error("it is of format " + std::to_string(version) + ", not " +
                     std::to_string(kFormatVersion));
    }
    if (count > kMostTiles) {
        return Error("it claims " + std::to_string(count) + " tiles");
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        BakedTile tile;
        std::int32_t x = 0;
        std::int32_t z = 0;
        std::uint32_t size = 0;
        if (!in.Take(x) || !in.Take(z) || !in.Take(tile.inputHash) || !in.Take(size) ||
            size > kMostTileBytes || !in.Take(size, tile.data)) {
            return Error("tile " + std::to_string(i) + " is cut short");
        }
        tile.x = x;
        tile.z = z;
        if (!tile.data.empty()) {
            if (std::string problem = CheckTile(tile.data, x, z); !problem.empty()) {
                return Error("tile " + std::to_string(i) + ": " + problem);
            }
        }
        baked.tiles.push_back(std::move(tile));
    }
    if (in.Left() != 0) {
        return Error("it has bytes after its last tile");
    }
    return baked;
}

}  // namespace engine::nav_detail
