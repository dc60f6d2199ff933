#pragma once

#include "engine/render/gl/Gl.h"

#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine {

/// Meshes on the GPU, uploaded the first time they are drawn and kept by the mesh's address.
/// Each one's vertex array reads positions, normals and texture coordinates from attributes 0
/// to 2 and the vertex colours (white where the mesh has none) from 11, and has the per-instance
/// attributes 3 to 10 switched on for the scene pass to point at its instance buffer.
class MeshCache {
public:
    /// A mesh's buffers and vertex array.
    struct GpuMesh {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
        /// For a mesh of a MeshFilter: the mesh uploaded. Once it has gone, its address may be
        /// reused by another mesh, so the entry no longer speaks for that address.
        std::weak_ptr<const Mesh> owner;
        bool owned = false;
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    /// The mesh on the GPU, uploaded the first time. `owner` is set for meshes that may go away
    /// (see DrawItem::ownedMesh); uploading one frees the buffers of those that have gone.
    const GpuMesh& Upload(const Mesh& mesh, const std::shared_ptr<const Mesh>& owner);

private:
    static void Delete(const GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
};

}  // namespace engine
