#include "engine/render/gl/GlRenderer.h"

#include "engine/render/gl/Gl.h"

#include <algorithm>

#include "engine/platform/StartupAllocations.h"
#include "engine/render/gl/EmbeddedShaders.h"
#include "engine/render/gl/HudPass.h"
#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/RenderTargets.h"
#include "engine/render/gl/ScenePass.h"
#include "engine/render/gl/ShaderCompiler.h"
#include "engine/render/gl/TextureCache.h"

namespace engine {

struct GlRenderer::Parts {
    Parts() : scene(meshes, textures), hud(textures) {}

    RenderTargets targets;
    MeshCache meshes;
    TextureCache textures;
    ScenePass scene;
    HudPass hud;
    GlRenderer::Stats stats;
    ShadowQuality shadowQuality;
};

Result<std::unique_ptr<GlRenderer>> GlRenderer::Create() {
    auto fail = [](const std::string& reason) { return Error("OpenGL renderer: " + reason); };
#ifdef __EMSCRIPTEN__
    // A WebGL2 context is OpenGL ES 3.0; the page asks for nothing less.
    const ShaderFile& prelude = shaders::kPreludeWeb;
#else
    if (epoxy_gl_version() < 33) {
        return fail("OpenGL 3.3 is needed, the context offers " +
                    std::to_string(epoxy_gl_version() / 10) + "." +
                    std::to_string(epoxy_gl_version() % 10));
    }
    const ShaderFile& prelude = shaders::kPreludeDesktop;
#endif
    // Every stage starts with the target's prelude, then the part the shaders share.
    const ShaderCompiler compiler(prelude, shaders::kShared);
    auto parts = std::make_unique<Parts>();
    if (auto scene = parts->scene.Create(compiler); !scene) {
        return fail(scene.Error());
    }
    if (auto hud = parts->hud.Create(compiler); !hud) {
        return fail(hud.Error());
    }
    if (!parts->targets.Create()) {
        return fail("the context cannot render to offscreen targets");
    }
    auto renderer = std::unique_ptr<GlRenderer>(new GlRenderer(std::move(parts)));
    {
        // The driver starts its rasteriser on the first draw; it happens here, once.
        const StartupAllocations startup;
        RenderFrame warmUp;
        warmUp.size = Vec2(1.0f);
        renderer->Render(warmUp);
        renderer->Finish();
    }
    return renderer;
}

GlRenderer::GlRenderer(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {
}
GlRenderer::~GlRenderer() = default;

void GlRenderer::Render(const RenderFrame& frame) {
    RenderTargets& targets = parts_->targets;
    ScenePass& scene = parts_->scene;
    // The frame's target takes the frame's size; below full scale the scene goes into a smaller
    // one, stretched over it at the end.
    const RenderTarget& target = targets.SceneTarget(std::max(1, static_cast<int>(frame.size.x)),
                                                     std::max(1, static_cast<int>(frame.size.y)));
    scene.Begin(frame, targets.ResolutionScale(), parts_->shadowQuality);
    // The instances of this frame's meshes, then the shadow casters into the light's depth,
    // before anything is drawn with it.
    Stats& stats = parts_->stats;
    stats = Stats{.hudItems = stats.hudItems, .hudDraws = stats.hudDraws};
    if (frame.hasCamera) {
        scene.PrepareMeshes(frame);
        const MeshBatches& batches = scene.Batches();
        stats.meshesDrawn = batches.LitCount();
        stats.meshesCulled = batches.Culled();
        stats.meshesTooSmall = batches.TooSmall();
        stats.trianglesDrawn = batches.LitTriangles();
        scene.DrawShadows();
        stats.castersDrawn = batches.CasterCount();
        stats.casterTriangles = batches.CasterTriangles();
    }
    scene.Clear(target);
    // Opaque meshes first, so that the sky fills only the pixels they left on the far plane;
    // then what blends over both: transparent meshes, effects and lines.
    if (frame.hasCamera) {
        scene.DrawMeshes(frame, false);
    }
    scene.DrawSky(frame);
    if (frame.hasCamera) {
        scene.DrawMeshes(frame, true);
        scene.DrawEffects(frame);
        scene.DrawLines(frame);
    }
    glBindVertexArray(0);
    targets.StretchScene(target);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::RenderUi(const std::vector<UiDrawItem>& items, Vec2 screenSize) {
    if (items.empty()) {
        parts_->stats.hudItems = 0;
        parts_->stats.hudDraws = 0;
        return;
    }
    const HudPass::Counts counts = parts_->hud.Draw(items, screenSize, parts_->targets.Out());
    parts_->stats.hudItems = counts.items;
    parts_->stats.hudDraws = counts.draws;
}

const GlRenderer::Stats& GlRenderer::LastStats() const {
    return parts_->stats;
}

void GlRenderer::SetResolutionScale(float scale) {
    parts_->targets.SetResolutionScale(std::clamp(scale, kMinResolutionScale, 1.0f));
}

void GlRenderer::SetShadowQuality(const ShadowQuality& quality) {
    parts_->shadowQuality = quality;
}

const ShadowQuality& GlRenderer::CurrentShadowQuality() const {
    return parts_->shadowQuality;
}

float GlRenderer::ResolutionScale() const {
    return parts_->targets.ResolutionScale();
}

// Searches the driver's renderer name for known software rasterisers, with case mattering. A null
// name, which GL gives on failure, counts as an empty one and yields false, as a std::string
// cannot be made from null.
bool GlRenderer::IsSoftware() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name != nullptr ? name : "";
    for (const char* software : {"llvmpipe", "softpipe", "Software", "SwiftShader"}) {
        if (renderer.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void GlRenderer::DrawToWindow(bool on) {
    parts_->targets.DrawToWindow(on);
}

void GlRenderer::Present(int width, int height) {
    parts_->targets.Present(width, height);
}

// Blocks until the GPU has completed all the work given to it so far.
void GlRenderer::Finish() const {
    glFinish();
}

Bitmap GlRenderer::ReadPixels() const {
    return parts_->targets.ReadPixels();
}

}  // namespace engine
