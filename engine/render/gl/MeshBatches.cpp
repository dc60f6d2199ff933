#include "engine/render/gl/MeshBatches.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/render/LampRoom.h"
#include "engine/render/MeshDetail.h"
#include "engine/render/gl/GlHelpers.h"

namespace engine {
namespace {

/// True when two items can share a draw: same mesh, texture and blending.
bool SameSurface(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.textureSize == b.textureSize &&
           a.transparent == b.transparent && a.additive == b.additive;
}

/// True when the box, placed by `clip` (its model matrix after a view and projection), lies
/// wholly beyond one side of the clip volume: then none of it can show.
bool OutsideClipSpace(const Mat4& clip, const MeshBounds& box) {
    int left = 0;
    int right = 0;
    int below = 0;
    int above = 0;
    int near = 0;
    int far = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec4 p = clip * Vec4((corner & 1) != 0 ? box.max.x : box.min.x,
                                   (corner & 2) != 0 ? box.max.y : box.min.y,
                                   (corner & 4) != 0 ? box.max.z : box.min.z, 1.0f);
        left += p.x < -p.w ? 1 : 0;
        right += p.x > p.w ? 1 : 0;
        below += p.y < -p.w ? 1 : 0;
        above += p.y > p.w ? 1 : 0;
        near += p.z < -p.w ? 1 : 0;
        far += p.z > p.w ? 1 : 0;
    }
    return left == 8 || right == 8 || below == 8 || above == 8 || near == 8 || far == 8;
}

/// How far along the camera's forward axis the farthest corner of the box placed by `model`
/// lies from the camera.
float FarthestDepth(const Mat4& model, const MeshBounds& box, const RenderFrame& frame) {
    const Vec3 centre(model * Vec4(box.Center(), 1.0f));
    const Vec3 half = box.Size() * 0.5f;
    float depth = Dot(centre - frame.cameraPosition, frame.cameraForward);
    for (int axis = 0; axis < 3; ++axis) {
        depth += std::abs(half[axis] * Dot(Vec3(model[axis]), frame.cameraForward));
    }
    return depth;
}

/// How far from the camera the nearest point of the box's bounding sphere lies (0 when the
/// camera is inside it).
float NearestDistance(const Mat4& model, const MeshBounds& box, const RenderFrame& frame) {
    const auto [centre, radius] = SphereAround(model, box);
    return std::max(0.0f, Distance(centre, frame.cameraPosition) - radius);
}

/// The lamps (a bit for each of the frame's lamps) whose light reaches the box's bounding
/// sphere: the first kMaxPointLights of them, which are the nearest the camera.
unsigned LampsReaching(const Mat4& model, const MeshBounds& box, const RenderFrame& frame) {
    static_assert(RenderFrame::kMaxFrameLamps <= sizeof(unsigned) * 8);
    const auto [centre, radius] = SphereAround(model, box);
    const MeshBounds placed = BoxAround(model, box);
    const std::size_t count = std::min(frame.pointLights.size(), RenderFrame::kMaxFrameLamps);
    unsigned lamps = 0;
    std::size_t taken = 0;
    for (std::size_t i = 0; i < count && taken < RenderFrame::kMaxPointLights; ++i) {
        const DrawPointLight& lamp = frame.pointLights[i];
        if (Distance(centre, lamp.position) < radius + lamp.range &&
            LampMayLight(frame.lampRooms, lamp.room, placed)) {
            lamps |= 1u << i;
            ++taken;
        }
    }
    return lamps;
}

}  // namespace

MeshBatches::MeshBatches(MeshCache& meshes) : meshes_(meshes) {
    glGenBuffers(1, &buffer_);
}

MeshBatches::~MeshBatches() {
    glDeleteBuffers(1, &buffer_);
}

void MeshBatches::Prepare(const RenderFrame& frame, const Mat4& viewProjection,
                          const ShadowView& shadow) {
    instances_.clear();
    lit_.clear();
    casters_.clear();
    culled_ = 0;
    tooSmall_ = 0;
    std::unordered_map<const Mesh*, MeshBounds> bounds;
    /// An item as drawn: the mesh for its size, and for lit items how far away it is.
    struct Drawn {
        const DrawItem* item;
        const Mesh* mesh;
        float depth = 0.0f;  ///< see FarthestDepth
        bool shadowed = false;
        bool sunlit = true;
        unsigned lamps = 0;
        bool mirrored = false;
    };
    std::vector<Drawn> opaque;
    std::vector<Drawn> transparent;
    std::vector<Drawn> casters;
    const float screenHeight = frame.size.y;
    for (const DrawItem& item : frame.items) {
        if (item.mesh == nullptr) {
            continue;
        }
        auto found = bounds.find(item.mesh);
        if (found == bounds.end()) {
            found = bounds.emplace(item.mesh, item.mesh->ComputeBounds()).first;
        }
        const MeshBounds& box = found->second;
        if (shadow.on && item.castShadows && !item.transparent &&
            !OutsideClipSpace(shadow.viewProjection * item.model, box)) {
            const float texels = PixelsAcross(shadow.viewProjection, item.model, box,
                                              static_cast<float>(shadow.texels));
            if (texels >= kSmallestPixels) {
                casters.push_back({&item, MeshForSize(item.mesh, texels)});
            }
        }
        if (OutsideClipSpace(viewProjection * item.model, box)) {
            ++culled_;
            continue;
        }
        const float pixels = PixelsAcross(viewProjection, item.model, box, screenHeight);
        if (pixels < kSmallestPixels) {
            ++tooSmall_;
            continue;
        }
        Drawn drawn{&item, MeshForSize(item.mesh, pixels)};
        drawn.sunlit = !WhollyInside(frame.indoorRooms, BoxAround(item.model, box));
        drawn.shadowed =
            drawn.sunlit && shadow.on && NearestDistance(item.model, box, frame) < shadow.distance;
        drawn.lamps = LampsReaching(item.model, box, frame);
        drawn.mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
        if (item.transparent) {
            transparent.push_back(drawn);
        } else {
            drawn.depth = FarthestDepth(item.model, box, frame);
            opaque.push_back(drawn);
        }
    }
    // Opaque items nearest first, so that the depth test spares the pixels they hide: batches
    // in the order of their nearest instance, instances within a batch nearest first. Items are
    // ordered by the far end of their box, which puts a ground under everything after what
    // stands on it.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Drawn& a, const Drawn& b) { return a.depth < b.depth; });
    using Surface = std::tuple<const Mesh*, const Bitmap*, float, bool, bool, unsigned, bool>;
    auto surface = [](const Drawn& d) {
        return Surface{d.mesh,   d.item->texture, d.item->textureSize, d.shadowed,
                       d.sunlit, d.lamps,         d.mirrored};
    };
    std::map<Surface, std::size_t> rank;
    for (const Drawn& drawn : opaque) {
        rank.emplace(surface(drawn), rank.size());
    }
    std::stable_sort(opaque.begin(), opaque.end(), [&](const Drawn& a, const Drawn& b) {
        return rank.at(surface(a)) < rank.at(surface(b));
    });
    std::stable_sort(casters.begin(), casters.end(),
                     [](const Drawn& a, const Drawn& b) { return a.mesh < b.mesh; });
    auto fill = [this](const std::vector<Drawn>& items, std::vector<Batch>& batches, bool casting) {
        int triangles = 0;
        for (const Drawn& drawn : items) {
            const DrawItem& item = *drawn.item;
            const auto index = static_cast<GLsizei>(instances_.size());
            const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(item.model)));
            instances_.push_back({item.model, normals, item.color});
            triangles += drawn.mesh->triangleCount();
            if (!batches.empty() && batches.back().mesh == drawn.mesh &&
                (casting ||
                 (SameSurface(*batches.back().item, item) &&
                  batches.back().shadowed == drawn.shadowed &&
                  batches.back().sunlit == drawn.sunlit && batches.back().lamps == drawn.lamps &&
                  batches.back().mirrored == drawn.mirrored))) {
                ++batches.back().count;
            } else {
                batches.push_back({&item, index, 1, drawn.mesh, drawn.shadowed, drawn.sunlit,
                                   drawn.lamps, drawn.mirrored});
            }
        }
        return triangles;
    };
    litTriangles_ = fill(opaque, lit_, false) + fill(transparent, lit_, false);
    litCount_ = static_cast<int>(opaque.size() + transparent.size());
    casterTriangles_ = fill(casters, casters_, true);
    castersCount_ = static_cast<int>(casters.size());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
}

void MeshBatches::Draw(const Batch& batch) {
    // A coarser version of a built-in mesh lives for the whole process: no owner.
    const bool own = batch.mesh == batch.item->mesh;
    const MeshCache::GpuMesh& gpu =
        meshes_.Upload(*batch.mesh, own ? batch.item->ownedMesh : std::shared_ptr<const Mesh>());
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const std::size_t base = static_cast<std::size_t>(batch.first) * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
        FloatAttribute(3 + column, 4, sizeof(Instance),
                       base + offsetof(Instance, model) + column * sizeof(Vec4));
    }
    for (GLuint column = 0; column < 3; ++column) {
        FloatAttribute(7 + column, 3, sizeof(Instance),
                       base + offsetof(Instance, normalMatrix) + column * sizeof(Vec3));
    }
    FloatAttribute(10, 4, sizeof(Instance), base + offsetof(Instance, color));
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
}

}  // namespace engine
