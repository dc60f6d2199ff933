/*
 * Packs a mesh's separate arrays into one interleaved vertex buffer, adds an index buffer and a
 * vertex array, and keeps the result in a map keyed by the mesh's address. Upload looks the
 * address up first and reuses what it finds, unless the owner passed in shows that the entry was
 * made for another mesh. The cache owns the GL names, so its destructor too has to run while the
 * GL context is current.
 */
#include "engine/render/gl/MeshCache.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/gl/GlHelpers.h"

namespace engine {
namespace {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Color color;
};

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [mesh, gpu] : meshes_) {
        Delete(gpu);
    }
}

void MeshCache::Delete(const GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vertices);
    glDeleteBuffers(1, &gpu.indices);
}

const MeshCache::GpuMesh& MeshCache::Upload(const Mesh& mesh,
                                            const std::shared_ptr<const Mesh>& owner) {
    auto it = meshes_.find(&mesh);
    if (it != meshes_.end()) {
        const GpuMesh& cached = it->second;
        // When owner B is passed for an address last uploaded under A, lock() gives A or null;
        // neither equals B, so the entry is replaced. An entry made without an owner turns stale
        // as soon as one is passed.
        const bool stale = cached.owned ? cached.owner.lock() != owner : owner != nullptr;
        if (!stale) {
            return cached;
        }
        Delete(cached);
        meshes_.erase(it);
    }
    if (owner != nullptr) {
        std::erase_if(meshes_, [](const auto& entry) {
            const bool gone = entry.second.owned && entry.second.owner.expired();
            if (gone) {
                // GpuMesh frees nothing itself, so the GL names go before the map drops the entry.
                Delete(entry.second);
            }
            return gone;
        });
    }
    std::vector<Vertex> vertices(mesh.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        // Normals are read without a length check, so a mesh needs at least as many as it has
        // positions; texture coordinates and colours may run short or be empty.
        vertices[i] = {mesh.positions[i], mesh.normals[i],
                       i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f),
                       i < mesh.colors.size() ? mesh.colors[i] : Color(1.0f)};
    }
    GpuMesh gpu;
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gpu.owner = owner;
    gpu.owned = owner != nullptr;
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    FloatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
    FloatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
    FloatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv));
    FloatAttribute(11, 4, sizeof(Vertex), offsetof(Vertex, color));
    for (GLuint a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        // A divisor of 1 steps the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(a, 1);
    }
    // The vertex array remembers its index buffer, so it is unbound while that buffer is still
    // bound.
    glBindVertexArray(0);
    return meshes_.emplace(&mesh, gpu).first->second;
}

}  // namespace engine
