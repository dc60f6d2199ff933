#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderScene.h"
#include "engine/render/ShadowQuality.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

/// Draws RenderFrames with OpenGL 3.3 core: a sky gradient, lit and textured meshes with one
/// directional light, a hemispheric sky ambient term and a shadow map, then the blended ribbons
/// and particles and the debug lines; RenderUi then draws the HUD over them. Frames are drawn
/// into an offscreen target of the frame's size, which Present copies to the window and
/// ReadPixels reads back, so screenshots work with hidden windows too.
///
/// The work is done by the parts beside it in render/gl/: RenderTargets, MeshCache and
/// TextureCache, ScenePass (with MeshBatches and ShadowMap) and HudPass; their programs come
/// from the .glsl files in render/gl/shaders/, built by ShaderCompiler.
///
/// Every call needs the GL context it was created with to be current on the calling thread.
class GlRenderer {
public:
    /// What the last Render and RenderUi drew.
    struct Stats {
        /// Mesh instances lit in the scene, those left out as outside the camera's view and
        /// those left out as too small to see, and the triangles drawn.
        int meshesDrawn = 0;
        int meshesCulled = 0;
        int meshesTooSmall = 0;
        int trianglesDrawn = 0;
        /// Mesh instances drawn into the shadow map, and their triangles.
        int castersDrawn = 0;
        int casterTriangles = 0;
        /// HUD items drawn (those too transparent to show are not), and the draws they took.
        int hudItems = 0;
        int hudDraws = 0;
    };

    /// Makes a renderer for the current context; the reason instead when the context is older
    /// than 3.3 or a shader does not build.
    static Result<std::unique_ptr<GlRenderer>> Create();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws the frame into the offscreen target (resized to frame.size when that changed).
    /// Meshes whose box lies outside the camera's view, or that are under a few pixels across,
    /// are not drawn, nor cast into the shadow map unless they lie in the light's box around
    /// the seen part of the world (see FitShadowBox); round built-in meshes small on screen are
    /// drawn with fewer triangles (see MeshForSize); meshes beyond the shadows' distance are
    /// lit without looking into the shadow map.
    void Render(const RenderFrame& frame);
    /// Draws the HUD over the frame Render drew, blended and without depth, looking as if drawn in
    /// order (items of a kind that nothing between them overlaps share a draw): `screenSize`
    /// pixels from the bottom-left map onto the whole target. Named sprites show as their plain
    /// colour. Each Font's atlas is uploaded on first use and kept, so fonts must outlive the
    /// renderer. Call after Render and before Present or ReadPixels.
    void RenderUi(const std::vector<UiDrawItem>& items, Vec2 screenSize);
    /// Copies the last rendered frame to the default framebuffer of the window, scaled to
    /// `width` x `height` pixels; nothing while drawing to the window. The caller swaps buffers
    /// afterwards.
    void Present(int width, int height);
    /// Draws frames straight into the window's buffers (its back buffer, of the frame's size)
    /// instead of the offscreen target, which saves a copy of every pixel a frame. For a shown
    /// window; screenshots of hidden windows keep the offscreen target. ReadPixels reads the
    /// window's back buffer then, before the swap.
    void DrawToWindow(bool on);
    /// The last rendered frame.
    Bitmap ReadPixels() const;
    /// Waits until the GPU has finished everything asked of it so far (for timing).
    void Finish() const;

    /// Draws the scene at this share of the frame's width and height (clamped to
    /// [kMinResolutionScale, 1]) and stretches it over the frame; the HUD stays sharp at full
    /// size. Below 1 it trades sharpness for speed where filling pixels is what costs.
    void SetResolutionScale(float scale);
    float ResolutionScale() const;
    static constexpr float kMinResolutionScale = 0.25f;

    /// How much work the shadows of the next frames take (all of it by default). A frame whose
    /// light casts no shadows has none whatever this says.
    void SetShadowQuality(const ShadowQuality& quality);
    const ShadowQuality& CurrentShadowQuality() const;

    /// What the last Render and RenderUi drew, for tests and measurements.
    const Stats& LastStats() const;

    /// True when the context draws on the processor (a software rasteriser), where every pixel
    /// filled costs processor time and a lower resolution scale pays.
    bool IsSoftware() const;

private:
    /// The render targets, the caches of what is on the GPU, and the scene and HUD passes; in
    /// GlRenderer.cpp, so that including this header brings in no GL.
    struct Parts;
    explicit GlRenderer(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace engine
