#include "engine/render/gl/MeshBatches.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

#include "engine/render/gl/GlHelpers.h"

namespace engine {
namespace {

/// True when two items can share a draw: same mesh, texture and blending.
bool SameSurface(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.textureSize == b.textureSize &&
           a.transparent == b.transparent && a.additive == b.additive;
}

}  // namespace

MeshBatches::MeshBatches(MeshCache& meshes) : meshes_(meshes) {
    glGenBuffers(1, &buffer_);
}

MeshBatches::~MeshBatches() {
    glDeleteBuffers(1, &buffer_);
}

void MeshBatches::Prepare(const RenderFrame& frame) {
    instances_.clear();
    lit_.clear();
    casters_.clear();
    std::vector<const DrawItem*> opaque;
    std::vector<const DrawItem*> transparent;
    std::vector<const DrawItem*> casters;
    for (const DrawItem& item : frame.items) {
        if (item.mesh == nullptr) {
            continue;
        }
        (item.transparent ? transparent : opaque).push_back(&item);
        if (item.castShadows && !item.transparent) {
            casters.push_back(&item);
        }
    }
    std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem* a, const DrawItem* b) {
        return std::tie(a->mesh, a->texture, a->textureSize) <
               std::tie(b->mesh, b->texture, b->textureSize);
    });
    std::stable_sort(casters.begin(), casters.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->mesh < b->mesh; });
    auto fill = [this](const std::vector<const DrawItem*>& items, std::vector<Batch>& batches,
                       bool sameMeshIsEnough) {
        for (const DrawItem* item : items) {
            const auto index = static_cast<GLsizei>(instances_.size());
            const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(item->model)));
            instances_.push_back({item->model, normals, item->color});
            if (!batches.empty() && (sameMeshIsEnough ? batches.back().item->mesh == item->mesh
                                                      : SameSurface(*batches.back().item, *item))) {
                ++batches.back().count;
            } else {
                batches.push_back({item, index, 1});
            }
        }
    };
    fill(opaque, lit_, false);
    fill(transparent, lit_, false);
    fill(casters, casters_, true);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
}

void MeshBatches::Draw(const Batch& batch) {
    const MeshCache::GpuMesh& gpu = meshes_.Upload(*batch.item->mesh, batch.item->ownedMesh);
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
