/*
 * Draws the 3D part of a frame in steps that share the camera and shadow matrices and a record of
 * which uniforms the lit programs already hold. Begin works out the matrices and resets the
 * record; PrepareMeshes passes the matrices to the batches, which DrawShadows and DrawMeshes then
 * walk. Clear binds the target for the later steps. Transparent meshes and effects write no depth,
 * so the sky has to be drawn before them or it would cover them. Steps that change blending, depth
 * writes or winding put them back, because the following ones rely on that.
 */
#include "engine/render/gl/ScenePass.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/EffectVertex.h"
#include "engine/render/ShadowBox.h"
#include "engine/render/gl/GlHelpers.h"

namespace engine {
namespace {

// Two of these make one debug line; Create describes this layout to the line vertex array.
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

/// The frame's lamps in `lamps` (a bit for each of the frame's lamps, at most kMaxPointLights of
/// them set), as the lit program's arrays hold them.
void SetPointLights(GLuint program, const RenderFrame& frame, unsigned lamps) {
    Vec4 lights[RenderFrame::kMaxPointLights];
    Vec3 colors[RenderFrame::kMaxPointLights];
    // Bit i of the mask stands for lamp i of the frame, so lamps beyond kMaxFrameLamps are not
    // looked at, and the shift stays within the mask's meaning.
    const std::size_t known = std::min(frame.pointLights.size(), RenderFrame::kMaxFrameLamps);
    GLsizei count = 0;
    for (std::size_t i = 0; i < known && count < GLsizei{RenderFrame::kMaxPointLights}; ++i) {
        if ((lamps & (1u << i)) == 0) {
            continue;
        }
        const DrawPointLight& light = frame.pointLights[i];
        // The chosen lamps are packed to the front: mask 0b101 puts lamps 0 and 2 into places 0
        // and 1 with a count of 2. The fourth component is the inverse of the range, 0.1 for a
        // range of 10, so the range must not be zero.
        lights[count] = Vec4(light.position, 1.0f / light.range);
        colors[count] = light.color;
        ++count;
    }
    glUniform1i(glGetUniformLocation(program, "uPointLightCount"), count);
    // Without lamps just the count is sent; the local arrays hold nothing to upload.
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
    // Names that are still 0 are ignored by the GL, so this also works after a Create that stopped
    // partway.
    for (const auto& byShadow : lit_) {
        for (const auto& programs : byShadow) {
            for (const GLuint program : programs) {
                glDeleteProgram(program);
            }
        }
    }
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
        // A reference to the member, so that the loop below stores each built program straight
        // into the pass.
        GLuint& id;
        const ShaderFile& vertex;
        const ShaderFile& fragment;
    };
    // Builds 3 x 2 x 2 = 12 programs from the same two lit sources, which differ in the defines
    // put before them. The indices here are the ones LitProgram looks up later.
    for (int mode = 0; mode < 3; ++mode) {
        for (int shadowed = 0; shadowed < 2; ++shadowed) {
            for (int lamps = 0; lamps < 2; ++lamps) {
                const std::string name = "lit variant TEXTURE_MODE " + std::to_string(mode) +
                                         ", SHADOWED " + std::to_string(shadowed) + ", LAMPS " +
                                         std::to_string(lamps);
                const std::string defines = "#define TEXTURE_MODE " + std::to_string(mode) +
                                            "\n#define SHADOWED " + std::to_string(shadowed) +
                                            "\n#define LAMPS " + std::to_string(lamps) + "\n";
                // The variant's readable name takes the place of a path, so a compile error in the
                // defines is reported under that name.
                const Result<GLuint> built = compiler.Build(
                    shaders::kLitVertex, shaders::kLitFragment, ShaderFile{name, defines});
                if (!built) {
                    return Error(built.Error());
                }
                lit_[mode][shadowed][lamps] = built.Value();
            }
        }
    }
    for (const Program& program :
         {Program{depth_, shaders::kDepthVertex, shaders::kDepthFragment},
          Program{sky_, shaders::kSkyVertex, shaders::kSkyFragment},
          Program{line_, shaders::kLineVertex, shaders::kLineFragment},
          Program{effect_, shaders::kEffectVertex, shaders::kEffectFragment}}) {
        const Result<GLuint> built = compiler.Build(program.vertex, program.fragment);
        if (!built) {
            return Error(built.Error());
        }
        program.id = built.Value();
    }
    // The sky is drawn without vertex buffers, but a core profile context still needs some vertex
    // array bound for a draw.
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &effectVao_);
    glBindVertexArray(effectVao_);
    glGenBuffers(1, &effectVertices_);
    // An attribute is tied to the array buffer bound when it is set up, so the buffer is bound
    // before the attributes are described. DrawEffects can then refill the same buffer without
    // describing them again.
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

void ScenePass::Begin(const RenderFrame& frame, float resolutionScale,
                      const ShadowQuality& shadows) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Meshes wind counter-clockwise about their normals in a left-handed world, which the
    // camera's projection keeps: on screen their front faces turn clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // Column-vector order: the view applies first, then the projection.
    viewProjection_ = frame.projection * frame.view;
    // Uniforms stay in a program from one frame to the next, so the records are reset to make each
    // program take this frame's values on its first use. The counts are the array sizes, 3 x 2 x 2
    // = 12 and 3 x 2 = 6.
    std::fill(&litReady_[0][0][0], &litReady_[0][0][0] + 12, false);
    std::fill(&litLamps_[0][0], &litLamps_[0][0] + 6, kNoLamps);
    // False matches what SetLitUniforms does on that first use: it sets the frame's own light
    // colour, so the sun starts out on.
    std::fill(&litSunOff_[0][0], &litSunOff_[0][0] + 6, false);
    shadows_.SetQuality(shadows, resolutionScale);
    // Shadows need a camera, the frame's consent and the quality setting together. If one is
    // missing the light's matrix is the identity and DrawShadows does nothing.
    shadowView_.on = frame.hasCamera && frame.shadows && shadows.on;
    shadowView_.distance = shadows.distance;
    shadowView_.texels = shadows_.Edge();
    shadowView_.viewProjection =
        shadowView_.on ? FitShadowBox(frame, shadows.distance, shadows_.Edge()) : Mat4(1.0f);
}

void ScenePass::PrepareMeshes(const RenderFrame& frame) {
    // Needs the matrices Begin set for this frame, so it has to run after Begin and before the
    // steps that draw batches.
    batches_.Prepare(frame, viewProjection_, shadowView_);
}

/// Both faces go into the shadow map: the light's projection mirrors the depth axis, so its
/// winding is the reverse of the camera's, and thin shapes need both sides anyway.
void ScenePass::DrawShadows() {
    if (!shadowView_.on) {
        return;
    }
    shadows_.BeginCasters();
    glUseProgram(depth_);
    SetMat4(depth_, "uLightViewProjection", shadowView_.viewProjection);
    for (const MeshBatches::Batch& batch : batches_.Casters()) {
        batches_.Draw(batch);
    }
    shadows_.EndCasters();
}

void ScenePass::Clear(const RenderTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    // The viewport is set along with the framebuffer, so the later steps do not depend on the one
    // used before.
    glViewport(0, 0, target.width, target.height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Clearing depth obeys the depth mask, which is why the steps that switch depth writes off
    // switch them on again.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ScenePass::SetLitUniforms(GLuint program, const RenderFrame& frame) {
    // Uniform calls act on the program in use, so `program` has to be current before this is
    // called. The two sampler units, 0 for the shadow map and 1 for the item's texture, match the
    // units DrawMeshes binds.
    SetMat4(program, "uViewProjection", viewProjection_);
    SetMat4(program, "uLightViewProjection", shadowView_.viewProjection);
    SetVec3(program, "uLightDirection", Normalize(frame.lightDirection));
    SetLightAndSky(program, frame);
    glUniform1i(glGetUniformLocation(program, "uShadowMap"), 0);
    glUniform1f(glGetUniformLocation(program, "uShadowShare"), shadows_.Share());
    glUniform1f(glGetUniformLocation(program, "uShadowTexel"), 1.0f / ShadowMap::kSize);
    glUniform1f(glGetUniformLocation(program, "uShadowDistance"), shadowView_.distance);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 1);
}

void ScenePass::DrawMeshes(const RenderFrame& frame, bool transparentOnes) {
    glEnable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    // The shadow map stays on unit 0 for the whole loop; item textures go to unit 1 and unit 0 is
    // made active again after each.
    glBindTexture(GL_TEXTURE_2D, shadows_.Texture());
    // No program is named 0, so the first batch drawn sets its program.
    GLuint inUse = 0;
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
            // Set for each batch because additive and ordinary items can follow one another. A
            // source of 0.8 at alpha 0.5 over 0.4 gives 0.4 + 0.4 = 0.8 when additive and 0.4 +
            // 0.2 = 0.6 otherwise.
            glBlendFunc(GL_SRC_ALPHA, item.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        // No texture is mode 0, a texture with a positive textureSize is mode 2, and a texture
        // with a size of 0 or less is mode 1.
        const int textureMode = item.texture == nullptr ? 0 : item.textureSize > 0.0f ? 2 : 1;
        const bool lamplit = batch.lamps != 0;
        const GLuint program = LitProgram(textureMode, batch.shadowed, lamplit);
        if (program != inUse) {
            glUseProgram(program);
            inUse = program;
            // The record lasts for the frame, not for this call, so the transparent pass does not
            // set again what the opaque pass already set on the same program.
            bool& ready = litReady_[textureMode][batch.shadowed ? 1 : 0][lamplit ? 1 : 0];
            if (!ready) {
                SetLitUniforms(program, frame);
                ready = true;
            }
        }
        // Indoors the sun's term is put out by its colour: no variant of its own, since an
        // unshadowed pixel pays little for it.
        if (!batch.shadowed) {
            bool& sunOff = litSunOff_[textureMode][lamplit ? 1 : 0];
            // Equal values mean the program disagrees with the batch: sun off (true) with a sunlit
            // batch (true) needs it back on, and sun on (false) with an indoor batch (false) needs
            // it put out. When they differ the colour is already right.
            if (sunOff == batch.sunlit) {
                SetVec3(program, "uLightColor", batch.sunlit ? frame.lightColor : Vec3(0.0f));
                sunOff = !batch.sunlit;
            }
        }
        // Only the lamps that reach the batch: the others add nothing to its pixels.
        if (lamplit) {
            unsigned& lamps = litLamps_[textureMode][batch.shadowed ? 1 : 0];
            // Neighbouring batches lit by the same lamps skip the upload. After Begin the record
            // holds kNoLamps, which makes the first lamplit batch send its lamps.
            if (lamps != batch.lamps) {
                SetPointLights(program, frame, batch.lamps);
                lamps = batch.lamps;
            }
        }
        if (item.texture != nullptr) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, textures_.Texture(item.texture));
            glActiveTexture(GL_TEXTURE0);
            // Belongs to the item rather than the frame, so it is sent per textured batch and not
            // with SetLitUniforms.
            glUniform1f(glGetUniformLocation(program, "uTextureSize"), item.textureSize);
        }
        // A mirrored placement turns its faces' winding over on screen.
        glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
        batches_.Draw(batch);
    }
    glFrontFace(GL_CW);
    if (blending) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_CULL_FACE);
}

void ScenePass::DrawSky(const RenderFrame& frame) {
    // Clear leaves the depth at the far value, which is where the sky lies. GL_LESS would reject
    // it there; GL_LEQUAL lets it through where no opaque mesh wrote something nearer.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_);
    SetMat4(sky_, "uViewProjection", viewProjection_);
    SetLightAndSky(sky_, frame);
    glUniform1i(glGetUniformLocation(sky_, "uHasCamera"), frame.hasCamera ? 1 : 0);
    glBindVertexArray(emptyVao_);
    // Twelve bands of sixteen quads (see sky_vertex.glsl).
    glDrawArrays(GL_TRIANGLES, 0, 12 * 16 * 6);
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
    // Looked up once, since the tint is the one uniform that changes from effect to effect.
    const GLint tint = glGetUniformLocation(effect_, "uTint");
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(effectVao_);
    // A vertex array does not keep the GL_ARRAY_BUFFER binding, so it is bound here for the
    // glBufferData calls below to reach the right buffer.
    glBindBuffer(GL_ARRAY_BUFFER, effectVertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectIndices_);
    for (const DrawEffect& e : frame.effects) {
        if (e.indices.empty()) {
            continue;
        }
        glBlendFunc(GL_SRC_ALPHA, e.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glUniform4fv(tint, 1, glm::value_ptr(e.tint));
        glBindTexture(GL_TEXTURE_2D, textures_.Texture(e.texture));
        // Each effect replaces the contents of the same two buffers; draws already issued still
        // use the data they were given.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(e.vertices.size() * sizeof(EffectVertex)),
                     e.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(e.indices.size() * sizeof(std::uint32_t)),
                     e.indices.data(), GL_STREAM_DRAW);
        // With an index buffer bound, the null pointer means an offset of 0 into it.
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
        // Both ends carry the line's colour, so it is constant along the line; 3 lines make 6
        // vertices.
        vertices.push_back({l.from, l.color});
        vertices.push_back({l.to, l.color});
    }
    glUseProgram(line_);
    SetMat4(line_, "uViewProjection", viewProjection_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LineVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    // Blending is not switched on here, so a colour's alpha does not make a line see-through, and
    // the depth test applies as for the meshes.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
}

}  // namespace engine
