#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/gl/RenderTargets.h"
#include "engine/render/gl/ShaderCompiler.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

/// Draws the HUD's items over a frame, in their order, blended and without depth: plain and
/// rounded rectangles, discs, pictures, glyphs, radial fills and triangles cut to a disc.
class HudPass {
public:
    explicit HudPass(TextureCache& textures);
    ~HudPass();
    HudPass(const HudPass&) = delete;
    HudPass& operator=(const HudPass&) = delete;

    /// Builds the program and its vertex buffer; the reason when it cannot.
    Result<void> Create(const ShaderCompiler& compiler);

    /// Draws `items` into `target`, `screenSize` pixels from the bottom-left covering all of it;
    /// see GlRenderer::RenderUi. Leaves the depth test on, as the scene pass expects.
    void Draw(const std::vector<UiDrawItem>& items, Vec2 screenSize, const RenderTarget& target);

private:
    /// The HUD picture of that name; an unknown one is reported once and drawn as its colour.
    const Bitmap* Sprite(const std::string& name);

    TextureCache& textures_;
    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::unordered_set<std::string> missingSprites_;
};

}  // namespace engine
