#pragma once

#include "engine/render/gl/Gl.h"

#include "engine/render/Bitmap.h"

namespace engine {

/// A colour and depth buffer pair to draw into: an offscreen framebuffer, or the window's own
/// buffers when `fbo` is 0.
struct RenderTarget {
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;

    /// Makes the offscreen buffers, 1 x 1 until the first Resize.
    void Create();
    void Destroy();
    /// Gives the buffers this size; leaves the target bound when it had to change. The window's
    /// buffers only take the size, which the window sets.
    void Resize(int w, int h);
    /// True when the GL can draw into it; leaves it bound.
    bool Complete() const;
};

/// Where frames are drawn: the output (the frame as shown, scene and HUD), the window's buffers
/// that stand in for it while drawing to the window, and the smaller target the scene is drawn
/// into below full resolution scale. Presents and reads back the output.
class RenderTargets {
public:
    /// Makes the offscreen targets; false when the context cannot draw into them.
    bool Create();
    ~RenderTargets();

    /// The frame's target: the window's buffers while drawing to the window, else the output.
    RenderTarget& Out() { return toWindow_ ? window_ : output_; }
    const RenderTarget& Out() const { return toWindow_ ? window_ : output_; }

    /// Sizes the frame's target to `width` x `height` and returns the target the scene is drawn
    /// into: the frame's target itself at full scale, else the scaled one at the scale's size.
    RenderTarget& SceneTarget(int width, int height);
    /// Stretches the scene over the frame's target when it was drawn smaller.
    void StretchScene(const RenderTarget& scene);

    /// See GlRenderer::Present.
    void Present(int width, int height) const;
    /// The frame's target's pixels, rows from the top.
    Bitmap ReadPixels() const;

    void DrawToWindow(bool on) { toWindow_ = on; }
    /// The scene's share of the frame's width and height, in (0, 1].
    void SetResolutionScale(float scale) { resolutionScale_ = scale; }
    float ResolutionScale() const { return resolutionScale_; }

private:
    RenderTarget output_;
    RenderTarget window_;
    RenderTarget scaled_;
    bool toWindow_ = false;
    float resolutionScale_ = 1.0f;
};

}  // namespace engine
