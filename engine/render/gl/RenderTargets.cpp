/*
 * Manages the framebuffers a frame passes through and the copies between them. SceneTarget sizes
 * the targets and picks the one for the scene, StretchScene scales a smaller scene up into the
 * frame's target, and Present or ReadPixels takes the finished picture from there. Create has to
 * succeed before offscreen drawing. Several of these calls leave a different framebuffer bound, so
 * code that draws afterwards should bind its own target.
 */
#include "engine/render/gl/RenderTargets.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

void RenderTarget::Create() {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glGenRenderbuffers(1, &depth);
    // The recorded size starts at 0 x 0, so this call does not return early: it gives the
    // renderbuffers their first storage and attaches them, without which Complete would fail.
    Resize(1, 1);
}

void RenderTarget::Destroy() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
}

void RenderTarget::Resize(int w, int h) {
    if (w == width && h == height) {
        return;
    }
    // Recorded before the return for the window, because StretchScene and ReadPixels read the size
    // of the window's target too.
    width = w;
    height = h;
    if (fbo == 0) {
        return;  // the window's own buffers, which the window sizes
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}

bool RenderTarget::Complete() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool RenderTargets::Create() {
    output_.Create();
    scaled_.Create();
    const bool complete = output_.Complete() && scaled_.Complete();
    // Complete leaves its target bound, so the window's framebuffer is put back whatever the
    // result.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

RenderTargets::~RenderTargets() {
    output_.Destroy();
    scaled_.Destroy();
}

RenderTarget& RenderTargets::SceneTarget(int width, int height) {
    RenderTarget& out = Out();
    out.Resize(width, height);
    if (resolutionScale_ < 1.0f) {
        // At scale 0.75 a 1366 x 768 frame gives 1024.5 x 576, rounded to 1025 x 576. The lower
        // limit of 1 keeps a tiny frame from rounding to an empty target: 1 x 0.25 would give 0.
        scaled_.Resize(std::max(1, static_cast<int>(std::lround(width * resolutionScale_))),
                       std::max(1, static_cast<int>(std::lround(height * resolutionScale_))));
        return scaled_;
    }
    return out;
}

void RenderTargets::StretchScene(const RenderTarget& scene) {
    const RenderTarget& out = Out();
    // Compared by address: at full scale SceneTarget returned the frame's target itself, and there
    // is nothing to copy.
    if (&scene == &out) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, out.fbo);
    // Colour alone is copied; the GL does not allow linear filtering in a blit that includes
    // depth.
    glBlitFramebuffer(0, 0, scene.width, scene.height, 0, 0, out.width, out.height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

void RenderTargets::Present(int width, int height) const {
    if (toWindow_) {
        return;  // the frame is in the window already
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, output_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, output_.width, output_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Bitmap RenderTargets::ReadPixels() const {
    const RenderTarget& out = Out();
    Bitmap image;
    image.width = out.width;
    image.height = out.height;
    image.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, out.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; images start at the top.
    const size_t row = static_cast<size_t>(out.width) * 4;
    // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, while the middle
    // row 2 stays where it is.
    for (int y = 0; y < out.height / 2; ++y) {
        std::swap_ranges(
            image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
            image.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
            image.rgba.begin() + static_cast<std::ptrdiff_t>((out.height - 1 - y) * row));
    }
    return image;
}

}  // namespace engine
