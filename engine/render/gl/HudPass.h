#pragma once

#include "engine/render/gl/Gl.h"

#include <array>
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/gl/RenderTargets.h"
#include "engine/render/gl/ShaderCompiler.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

/// Draws the HUD's items over a frame, blended and without depth: plain and rounded
/// rectangles, discs, pictures, glyphs, radial fills and triangles cut to a disc. Each kind has a
/// program of its own, so that a pixel pays only for what its item shows; items of a kind are
/// drawn together wherever that leaves the picture as drawing them in their order would.
class HudPass {
public:
    /// The kinds of item, each drawn by its own program.
    enum class Kind { Flat, Picture, Text, Disc, Rounded, Cut, Radial };
    static constexpr std::size_t kKinds = 7;

    /// What one Draw drew: the items (past the invisible ones) and the draw calls.
    struct Counts {
        int items = 0;
        int draws = 0;
    };

    explicit HudPass(TextureCache& textures);
    ~HudPass();
    HudPass(const HudPass&) = delete;
    HudPass& operator=(const HudPass&) = delete;

    /// Builds the program and its vertex buffer; the reason when it cannot.
    Result<void> Create(const ShaderCompiler& compiler);

    /// Draws `items` into `target`, `screenSize` pixels from the bottom-left covering all of it;
    /// see GlRenderer::RenderUi. Items too transparent to change a pixel are left out; with
    /// none left nothing is drawn. Leaves the depth test on, as the scene pass expects.
    Counts Draw(const std::vector<UiDrawItem>& items, Vec2 screenSize, const RenderTarget& target);

private:
    /// The HUD picture of that name; an unknown one is reported once and drawn as its colour.
    const Bitmap* Sprite(const std::string& name);

    struct Run;

    TextureCache& textures_;
    std::array<GLuint, kKinds> programs_{};
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::unordered_set<std::string> missingSprites_;
};

}  // namespace engine
