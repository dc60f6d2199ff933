#include "engine/render/gl/ScenePass.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/EffectVertex.h"
#include "engine/render/gl/GlHelpers.h"

namespace engine {
namespace {

struct LineVertex {
    Vec3 position;
    Color color;
};

/// The uniforms of the shared shader part that the frame sets: its light and sky.
void SetLightAndSky(GLuint program, const RenderFrame& frame) {
    SetVec3(program, "uLightColor", frame.lightColor);
    SetVec3(program, "uSkyTop", Vec3(frame.skyTop));
    SetVec3(program, "uSkyHorizon", Vec3(frame.skyHorizon));
    SetVec3(program, "uCameraPosition", frame.cameraPosition);
}

/// The lamps of the frame, as the lit program's arrays hold them.
void SetPointLights(GLuint program, const RenderFrame& frame) {
    Vec4 lights[RenderFrame::kMaxPointLights];
    Vec3 colors[RenderFrame::kMaxPointLights];
    const auto count =
        static_cast<GLsizei>(std::min(frame.pointLights.size(), RenderFrame::kMaxPointLights));
    for (GLsizei i = 0; i < count; ++i) {
        const DrawPointLight& light = frame.pointLights[static_cast<std::size_t>(i)];
        lights[i] = Vec4(light.position, 1.0f / light.range);
        colors[i] = light.color;
    }
    glUniform1i(glGetUniformLocation(program, "uPointLightCount"), count);
    if (count > 0) {
        glUniform4fv(glGetUniformLocation(program, "uPointLights"), count,
                     glm::value_ptr(lights[0]));
        glUniform3fv(glGetUniformLocation(program, "uPointLightColors"), count,
                     glm::value_ptr(colors[0]));
    }
}

}  // namespace

ScenePass::ScenePass(MeshCache& meshes, TextureCache& textures)
    : textures_(textures), batches_(meshes) {
}

ScenePass::~ScenePass() {
    glDeleteProgram(lit_);
    glDeleteProgram(depth_);
    glDeleteProgram(sky_);
    glDeleteProgram(line_);
    glDeleteProgram(effect_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &effectVao_);
    glDeleteBuffers(1, &effectVertices_);
    glDeleteBuffers(1, &effectIndices_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteBuffers(1, &lineBuffer_);
}

Result<void> ScenePass::Create(const ShaderCompiler& compiler) {
    struct Program {
        GLuint& id;
        const ShaderFile& vertex;
        const ShaderFile& fragment;
    };
    for (const Program& program :
         {Program{lit_, shaders::kLitVertex, shaders::kLitFragment},
          Program{depth_, shaders::kDepthVertex, shaders::kDepthFragment},
          Program{sky_, shaders::kSkyVertex, shaders::kSkyFragment},
          Program{line_, shaders::kLineVertex, shaders::kLineFragment},
          Program{effect_, shaders::kEffectVertex, shaders::kEffectFragment}}) {
        const Result<GLuint> built = compiler.Build(program.vertex, program.fragment);
        if (!built) {
            return Error(built.Error());
        }
        program.id = built.Value();
    }
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &effectVao_);
    glBindVertexArray(effectVao_);
    glGenBuffers(1, &effectVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVertices_);
    glGenBuffers(1, &effectIndices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectIndices_);
    FloatAttribute(0, 3, sizeof(EffectVertex), offsetof(EffectVertex, position));
    FloatAttribute(1, 2, sizeof(EffectVertex), offsetof(EffectVertex, uv));
    FloatAttribute(2, 4, sizeof(EffectVertex), offsetof(EffectVertex, color));

    glGenVertexArrays(1, &lineVao_);
    glBindVertexArray(lineVao_);
    glGenBuffers(1, &lineBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    FloatAttribute(0, 3, sizeof(LineVertex), offsetof(LineVertex, position));
    FloatAttribute(1, 4, sizeof(LineVertex), offsetof(LineVertex, color));
    glBindVertexArray(0);

    if (!shadows_.Create()) {
        return Error("the context cannot render to offscreen targets");
    }
    return {};
}

void ScenePass::Begin(const RenderFrame& frame, float resolutionScale) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Meshes wind counter-clockwise about their normals in a left-handed world, which the
    // camera's projection keeps: on screen their front faces turn clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    viewProjection_ = frame.projection * frame.view;
    lightViewProjection_ = ShadowMap::LightViewProjection(frame);
    shadows_.SetResolutionScale(resolutionScale);
}

void ScenePass::PrepareMeshes(const RenderFrame& frame) {
    batches_.Prepare(frame, viewProjection_, lightViewProjection_);
}

/// Both faces go into the shadow map: the light's projection mirrors the depth axis, so its
/// winding is the reverse of the camera's, and thin shapes need both sides anyway.
void ScenePass::DrawShadows() {
    shadows_.BeginCasters();
    glUseProgram(depth_);
    SetMat4(depth_, "uLightViewProjection", lightViewProjection_);
    for (const MeshBatches::Batch& batch : batches_.Casters()) {
        batches_.Draw(batch);
    }
    shadows_.EndCasters();
}

void ScenePass::Clear(const RenderTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.width, target.height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ScenePass::DrawMeshes(const RenderFrame& frame, bool transparentOnes) {
    glEnable(GL_CULL_FACE);
    glUseProgram(lit_);
    SetMat4(lit_, "uViewProjection", viewProjection_);
    SetMat4(lit_, "uLightViewProjection", lightViewProjection_);
    SetVec3(lit_, "uLightDirection", Normalize(frame.lightDirection));
    SetLightAndSky(lit_, frame);
    glUniform1i(glGetUniformLocation(lit_, "uShadows"), frame.shadows ? 1 : 0);
    SetPointLights(lit_, frame);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows_.Texture());
    glUniform1i(glGetUniformLocation(lit_, "uShadowMap"), 0);
    glUniform1f(glGetUniformLocation(lit_, "uShadowShare"), shadows_.Share());
    glUniform1f(glGetUniformLocation(lit_, "uShadowTexel"), 1.0f / ShadowMap::kSize);
    glUniform1i(glGetUniformLocation(lit_, "uTexture"), 1);
    const GLint textureMode = glGetUniformLocation(lit_, "uTextureMode");
    const GLint textureSize = glGetUniformLocation(lit_, "uTextureSize");
    bool blending = false;
    for (const MeshBatches::Batch& batch : batches_.Lit()) {
        const DrawItem& item = *batch.item;
        if (item.transparent != transparentOnes) {
            continue;
        }
        if (item.transparent) {
            // Transparent items come last; they blend and leave the depth buffer alone.
            if (!blending) {
                blending = true;
                glEnable(GL_BLEND);
                glDepthMask(GL_FALSE);
            }
            glBlendFunc(GL_SRC_ALPHA, item.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        if (item.texture != nullptr) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, textures_.Texture(item.texture));
            glUniform1i(textureMode, item.textureSize > 0.0f ? 2 : 1);
            glUniform1f(textureSize, item.textureSize);
        } else {
            glUniform1i(textureMode, 0);
        }
        batches_.Draw(batch);
    }
    if (blending) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
}

void ScenePass::DrawSky(const RenderFrame& frame) {
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_);
    SetMat4(sky_, "uInverseViewProjection", glm::inverse(viewProjection_));
    SetLightAndSky(sky_, frame);
    glUniform1i(glGetUniformLocation(sky_, "uHasCamera"), frame.hasCamera ? 1 : 0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void ScenePass::DrawEffects(const RenderFrame& frame) {
    if (frame.effects.empty()) {
        return;
    }
    glUseProgram(effect_);
    SetMat4(effect_, "uViewProjection", viewProjection_);
    SetLightAndSky(effect_, frame);
    glUniform1i(glGetUniformLocation(effect_, "uTexture"), 0);
    const GLint tint = glGetUniformLocation(effect_, "uTint");
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectIndices_);
    for (const DrawEffect& e : frame.effects) {
        if (e.indices.empty()) {
            continue;
        }
        glBlendFunc(GL_SRC_ALPHA, e.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glUniform4fv(tint, 1, glm::value_ptr(e.tint));
        glBindTexture(GL_TEXTURE_2D, textures_.Texture(e.texture));
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(e.vertices.size() * sizeof(EffectVertex)),
                     e.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(e.indices.size() * sizeof(std::uint32_t)),
                     e.indices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(e.indices.size()), GL_UNSIGNED_INT,
                       nullptr);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void ScenePass::DrawLines(const RenderFrame& frame) {
    if (frame.lines.empty()) {
        return;
    }
    std::vector<LineVertex> vertices;
    vertices.reserve(frame.lines.size() * 2);
    for (const DrawLine& l : frame.lines) {
        vertices.push_back({l.from, l.color});
        vertices.push_back({l.to, l.color});
    }
    glUseProgram(line_);
    SetMat4(line_, "uViewProjection", viewProjection_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LineVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
}

}  // namespace engine
