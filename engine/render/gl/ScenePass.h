#pragma once

#include "engine/render/gl/Gl.h"

#include <string>

#include "engine/render/RenderScene.h"
#include "engine/render/gl/MeshBatches.h"
#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/RenderTargets.h"
#include "engine/render/gl/ShaderCompiler.h"
#include "engine/render/gl/ShadowMap.h"
#include "engine/render/gl/TextureCache.h"

namespace engine {

/// Draws a RenderFrame's 3D part: the shadow map, lit and textured meshes, the sky gradient
/// behind them, the blended ribbons and particles and the debug lines. GlRenderer::Render calls
/// the steps in order, Begin first; between steps the depth test is on and face culling off.
class ScenePass {
public:
    ScenePass(MeshCache& meshes, TextureCache& textures);
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    /// Builds the programs, buffers and shadow map; the reason when it cannot.
    Result<void> Create(const ShaderCompiler& compiler);

    /// Starts a frame: the depth test and winding for the scene, the camera's and the light's
    /// matrices, and shadow work as `shadows` asks, its detail to suit `resolutionScale`.
    void Begin(const RenderFrame& frame, float resolutionScale, const ShadowQuality& shadows);
    /// The frame's meshes as batches of instances, for the mesh and shadow steps.
    void PrepareMeshes(const RenderFrame& frame);
    /// The batches PrepareMeshes made, for counting what the frame draws.
    const MeshBatches& Batches() const { return batches_; }
    /// The shadow casters into the shadow map, seen from the light; nothing when the frame has
    /// no shadows.
    void DrawShadows();
    /// Binds `target`, cleared to black at the far depth.
    void Clear(const RenderTarget& target);
    /// The opaque batches, or the transparent ones (blended, not writing depth).
    void DrawMeshes(const RenderFrame& frame, bool transparentOnes);
    /// The sky's gradient on the far plane, where the opaque meshes left it empty.
    void DrawSky(const RenderFrame& frame);
    /// Ribbons and particles, blended over everything, depth-tested but not written.
    void DrawEffects(const RenderFrame& frame);
    void DrawLines(const RenderFrame& frame);

private:
    /// The lit program of a texture mode (0 to 2, see lit_fragment.glsl), with or without the
    /// shadow lookups and the lamps' light.
    GLuint LitProgram(int textureMode, bool shadowed, bool lamps) const {
        return lit_[textureMode][shadowed ? 1 : 0][lamps ? 1 : 0];
    }
    /// Sets the frame's uniforms on a lit program, the first time the frame uses it: setting
    /// them on programs that draw nothing costs a software rasteriser time of its own.
    void SetLitUniforms(GLuint program, const RenderFrame& frame);

    TextureCache& textures_;
    MeshBatches batches_;
    ShadowMap shadows_;
    GLuint lit_[3][2][2] = {};
    /// The lit programs whose uniforms this frame has set, by lit_'s place.
    bool litReady_[3][2][2] = {};
    /// The lamps (as MeshBatches::Batch::lamps) set this frame on the lit programs with the
    /// lamps' light, by the first two of lit_'s places.
    static constexpr unsigned kNoLamps = ~0u;
    unsigned litLamps_[3][2] = {};
    /// Per unshadowed lit program (texture mode, lamps): whether its sun is off, for items
    /// indoors.
    bool litSunOff_[3][2] = {};
    GLuint depth_ = 0;
    GLuint sky_ = 0;
    GLuint line_ = 0;
    GLuint effect_ = 0;
    GLuint emptyVao_ = 0;
    GLuint effectVao_ = 0;
    GLuint effectVertices_ = 0;
    GLuint effectIndices_ = 0;
    GLuint lineVao_ = 0;
    GLuint lineBuffer_ = 0;
    /// This frame's, set by Begin.
    Mat4 viewProjection_{1.0f};
    MeshBatches::ShadowView shadowView_;
};

}  // namespace engine
