#pragma once

#include "engine/render/gl/Gl.h"

#include <vector>

#include "engine/render/RenderScene.h"
#include "engine/render/gl/MeshCache.h"

namespace engine {

/// A frame's meshes as instanced draws: the per-instance data of every item in one buffer, and
/// the runs of items that share a draw.
class MeshBatches {
public:
    /// Items drawn with one instanced call: the same mesh and surface, consecutive in the
    /// instance buffer from `first`.
    struct Batch {
        const DrawItem* item;  ///< the first; the others share its mesh and surface
        GLsizei first;
        GLsizei count;
        /// What is drawn: the item's mesh, or a coarser one of its shape where it is small on
        /// screen or in the shadow map (see MeshForSize).
        const Mesh* mesh;
        /// Lit items only: whether they are near enough to look into the shadow map (never when
        /// out of the sun).
        bool shadowed;
        /// Lit items only: false when they lie wholly inside the indoor LampRooms, which the sun
        /// does not reach.
        bool sunlit;
        /// Lit items only: the frame's lamps whose light reaches the bounding sphere of one of
        /// them and is not kept out by a LampRoom, a bit for each of the frame's lamps; at most
        /// RenderFrame::kMaxPointLights of them, the nearest the camera. They are drawn with those
        /// lamps alone, and those no lamp reaches without the lamps' light.
        unsigned lamps;
        /// Placed mirrored (a negative scale), which turns the winding of their faces over.
        bool mirrored;
    };

    /// The light's view for the frame's shadows.
    struct ShadowView {
        /// False when the frame has no shadows: then nothing is cast and nothing shadowed.
        bool on = false;
        Mat4 viewProjection{1.0f};
        /// Items whose bounding sphere lies wholly farther than this from the camera are not
        /// shadowed.
        float distance = 0.0f;
        /// Texels across the map in use, for the size of casters in it.
        int texels = 1;
    };

    explicit MeshBatches(MeshCache& meshes);
    ~MeshBatches();
    MeshBatches(const MeshBatches&) = delete;
    MeshBatches& operator=(const MeshBatches&) = delete;

    /// Fills the instance buffer for this frame: the items to draw in batches (opaque ones
    /// grouped by surface, nearest first (by the far end of their box); transparent ones in their
    /// order) and, after them, the shadow casters grouped by mesh. Items whose box lies outside the
    /// camera's view (`viewProjection`), or that are under kSmallestPixels across on the frame's
    /// screen, are left out of the first; casters outside the light's view or under
    /// kSmallestPixels texels across out of the second. The frame's items must stay as they are
    /// until the batches have been drawn.
    void Prepare(const RenderFrame& frame, const Mat4& viewProjection, const ShadowView& shadow);

    /// The items to light, opaque batches first; see Prepare.
    const std::vector<Batch>& Lit() const { return lit_; }
    /// The opaque items that cast shadows, by mesh.
    const std::vector<Batch>& Casters() const { return casters_; }

    /// This frame's instances in Lit() and in Casters(), the items left out of Lit() as outside
    /// the view and as too small to see, and the triangles of each list.
    int LitCount() const { return litCount_; }
    int CasterCount() const { return castersCount_; }
    int Culled() const { return culled_; }
    int TooSmall() const { return tooSmall_; }
    int LitTriangles() const { return litTriangles_; }
    int CasterTriangles() const { return casterTriangles_; }

    /// Draws one batch of instances of its mesh with the program in use, uploading the mesh the
    /// first time.
    void Draw(const Batch& batch);

private:
    /// Per-instance data of a mesh draw, read by attributes 3 to 10.
    struct Instance {
        Mat4 model;
        glm::mat3 normalMatrix;
        Color color;
    };

    MeshCache& meshes_;
    GLuint buffer_ = 0;
    std::vector<Instance> instances_;
    std::vector<Batch> lit_;
    std::vector<Batch> casters_;
    int litCount_ = 0;
    int castersCount_ = 0;
    int culled_ = 0;
    int tooSmall_ = 0;
    int litTriangles_ = 0;
    int casterTriangles_ = 0;
};

}  // namespace engine
