/*
 * Keeps one depth texture of fixed size with its framebuffer and draws the shadow casters into a
 * corner of it, so a change of quality alters the corner's edge and the filter but not the
 * storage. Create has to succeed before anything is drawn. A pass is then BeginCasters, the
 * caller's draws and EndCasters, after which the framebuffer and viewport are still the map's.
 */
#include "engine/render/gl/ShadowMap.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool ShadowMap::Create() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // OpenGL ES pairs a 24-bit depth format with unsigned integers only.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // Depth only: no colour buffer is drawn or read (glDrawBuffers, which OpenGL ES has too).
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &texture_);
}

void ShadowMap::SetQuality(const ShadowQuality& quality, float resolutionScale) {
    // A mapSize of 1024 becomes 512, the whole texture. A scale of 0.5 then gives an edge of 256,
    // and one of 0.1 rounds to 51 and is raised to 128.
    const int size = std::clamp(quality.mapSize, 128, kSize);
    edge_ = std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * resolutionScale)),
                       128, size);
    if (quality.soft != soft_) {
        soft_ = quality.soft;
        const GLint filter = soft_ ? GL_LINEAR : GL_NEAREST;
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
}

void ShadowMap::BeginCasters() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, edge_, edge_);
    // glClear ignores the viewport but obeys the scissor box; without it the whole texture would
    // be cleared for the sake of a corner.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, edge_, edge_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
}

void ShadowMap::EndCasters() const {
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace engine
