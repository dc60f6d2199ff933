#include "engine/render/gl/MeshBatches.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <tuple>
#include <unordered_map>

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

/// The mesh a caster draws into the shadow map: for the round built-in shapes, the same shape
/// with half the segments and rings.
const Mesh* CasterMesh(const Mesh* mesh) {
    static const Mesh* const kSphere = Mesh::Builtin("Sphere");
    static const Mesh* const kCapsule = Mesh::Builtin("Capsule");
    static const Mesh* const kCylinder = Mesh::Builtin("Cylinder");
    static const Mesh kCoarseSphere = Mesh::Sphere(0.5f, 12, 8);
    static const Mesh kCoarseCapsule = Mesh::Capsule(0.5f, 2.0f, 12, 4);
    static const Mesh kCoarseCylinder = Mesh::Cylinder(0.5f, 1.0f, 12);
    if (mesh == kSphere) {
        return &kCoarseSphere;
    }
    if (mesh == kCapsule) {
        return &kCoarseCapsule;
    }
    return mesh == kCylinder ? &kCoarseCylinder : mesh;
}

}  // namespace

MeshBatches::MeshBatches(MeshCache& meshes) : meshes_(meshes) {
    glGenBuffers(1, &buffer_);
}

MeshBatches::~MeshBatches() {
    glDeleteBuffers(1, &buffer_);
}

void MeshBatches::Prepare(const RenderFrame& frame, const Mat4& viewProjection,
                          const Mat4& lightViewProjection) {
    instances_.clear();
    lit_.clear();
    casters_.clear();
    culled_ = 0;
    std::unordered_map<const Mesh*, MeshBounds> bounds;
    struct Seen {
        const DrawItem* item;
        float depth;  ///< see FarthestDepth
    };
    std::vector<Seen> opaque;
    std::vector<const DrawItem*> transparent;
    std::vector<const DrawItem*> casters;
    for (const DrawItem& item : frame.items) {
        if (item.mesh == nullptr) {
            continue;
        }
        auto found = bounds.find(item.mesh);
        if (found == bounds.end()) {
            found = bounds.emplace(item.mesh, item.mesh->ComputeBounds()).first;
        }
        const MeshBounds& box = found->second;
        if (item.castShadows && !item.transparent &&
            !OutsideClipSpace(lightViewProjection * item.model, box)) {
            casters.push_back(&item);
        }
        if (OutsideClipSpace(viewProjection * item.model, box)) {
            ++culled_;
            continue;
        }
        if (item.transparent) {
            transparent.push_back(&item);
        } else {
            opaque.push_back({&item, FarthestDepth(item.model, box, frame)});
        }
    }
    // Opaque items nearest first, so that the depth test spares the pixels they hide: batches
    // in the order of their nearest instance, instances within a batch nearest first. Items are
    // ordered by the far end of their box, which puts a ground under everything after what
    // stands on it.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Seen& a, const Seen& b) { return a.depth < b.depth; });
    using Surface = std::tuple<const Mesh*, const Bitmap*, float>;
    std::map<Surface, std::size_t> rank;
    for (const Seen& seen : opaque) {
        const DrawItem& item = *seen.item;
        rank.emplace(Surface{item.mesh, item.texture, item.textureSize}, rank.size());
    }
    std::vector<const DrawItem*> ordered;
    ordered.reserve(opaque.size());
    for (const Seen& seen : opaque) {
        ordered.push_back(seen.item);
    }
    std::stable_sort(ordered.begin(), ordered.end(), [&rank](const DrawItem* a, const DrawItem* b) {
        return rank.at({a->mesh, a->texture, a->textureSize}) <
               rank.at({b->mesh, b->texture, b->textureSize});
    });
    std::stable_sort(casters.begin(), casters.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->mesh < b->mesh; });
    auto fill = [this](const std::vector<const DrawItem*>& items, std::vector<Batch>& batches,
                       bool casting) {
        for (const DrawItem* item : items) {
            const auto index = static_cast<GLsizei>(instances_.size());
            const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(item->model)));
            instances_.push_back({item->model, normals, item->color});
            if (!batches.empty() && (casting ? batches.back().item->mesh == item->mesh
                                             : SameSurface(*batches.back().item, *item))) {
                ++batches.back().count;
            } else {
                batches.push_back({item, index, 1, casting ? CasterMesh(item->mesh) : item->mesh});
            }
        }
    };
    fill(ordered, lit_, false);
    fill(transparent, lit_, false);
    litCount_ = static_cast<int>(ordered.size() + transparent.size());
    fill(casters, casters_, true);
    castersCount_ = static_cast<int>(casters.size());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
}

void MeshBatches::Draw(const Batch& batch) {
    // A coarse caster mesh is built in and lives for the whole process: no owner.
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
