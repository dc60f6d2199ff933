#pragma once

#include "engine/render/gl/Gl.h"

#include "engine/render/RenderScene.h"
#include "engine/render/ShadowQuality.h"

namespace engine {

/// The depth of the shadow casters seen from the directional light, in a square depth texture
/// compared on sampling. Only the corner of Edge() texels from the origin is drawn each frame.
class ShadowMap {
public:
    /// Edge length of the whole map in texels: about 12 cm of ground a texel over the box
    /// around the first 40 m of the view (see FitShadowBox), which the filtering of four depth
    /// comparisons softens. On a software rasteriser filling the map is a share of the frame, a
    /// quarter of it at twice the edge.
    static constexpr int kSize = 512;

    /// Makes the texture and its framebuffer; false when the context cannot draw into them.
    bool Create();
    ~ShadowMap();

    /// Sets the edge drawn from now on, the quality's map size, with fewer texels as the
    /// scene's resolution scale drops (shadows need no more detail than the pixels that show
    /// them), and the filter of the lookups.
    void SetQuality(const ShadowQuality& quality, float resolutionScale);
    /// Texels of the edge in use.
    int Edge() const { return edge_; }
    /// The share of the map's width in use, for the shader's lookups.
    float Share() const { return static_cast<float>(edge_) / static_cast<float>(kSize); }

    /// Binds the map for drawing casters into its corner in use, cleared, with the depth
    /// offset that keeps surfaces from shadowing themselves; EndCasters switches the offset
    /// off again.
    void BeginCasters() const;
    void EndCasters() const;

    GLuint Texture() const { return texture_; }

private:
    GLuint texture_ = 0;
    GLuint fbo_ = 0;
    int edge_ = kSize;
    bool soft_ = true;
};

}  // namespace engine
