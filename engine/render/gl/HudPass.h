#pragma once

#include "engine/render/gl/Gl.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/gl/RenderTargets.h"
#include "engine/render/gl/ShaderCompiler.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

/// Draws the HUD's items over a frame without depth: plain and rounded rectangles, discs,
/// pictures, glyphs, radial fills and triangles cut to a disc. Each kind has a program of its own,
/// so that a pixel pays only for what its item shows; items of a kind are drawn together wherever
/// that leaves the picture as drawing them in their order would. What an opaque item hides is not
/// drawn, opaque items are drawn without blending, and the plain middle of a large rounded
/// rectangle is drawn as a plain rectangle: the picture is the same as blending every item in
/// its order, and the cost follows the pixels that show.
class HudPass {
public:
    /// The kinds of item, each drawn by its own program.
    enum class Kind { Flat, Picture, Text, Disc, Rounded, Cut, Radial };
    static constexpr std::size_t kKinds = 7;

    /// What one Draw drew: the items (past the invisible ones and those wholly hidden under
    /// opaque ones) and the draw calls.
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
    /// see GlRenderer::RenderUi. Items too transparent to change a pixel are left out, and so
    /// are items and parts of plain rectangles that opaque items above them hide; with none left
    /// nothing is drawn. Leaves the depth test on, as the scene pass expects.
    Counts Draw(const std::vector<UiDrawItem>& items, Vec2 screenSize, const RenderTarget& target);

private:
    /// The HUD picture of that name; an unknown one is reported once and drawn as its colour.
    const Bitmap* Sprite(const std::string& name);

    struct Run;
    struct Piece;

    /// What is drawn of each item that shows, in the items' order: rounded rectangles large
    /// enough are split into their plain middle and their rim.
    std::vector<Piece> Pieces(const std::vector<UiDrawItem>& items);
    /// Leaves out the pieces that opaque pieces above them hide wholly, and cuts plain
    /// rectangles to the part that such pieces leave showing.
    static void HideCovered(std::vector<Piece>& pieces);

    TextureCache& textures_;
    std::array<GLuint, kKinds> programs_{};
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::unordered_set<std::string> missingSprites_;
    /// Whether each picture shown so far is opaque all over.
    std::unordered_map<const Bitmap*, bool> opaqueSprites_;
    /// Whether a paint texture, by id, was opaque all over at the version looked at.
    struct PaintLook {
        std::uint64_t version = 0;
        bool opaque = false;
        bool known = false;
        bool shown = false;  ///< in this frame's HUD
    };
    std::unordered_map<std::uint64_t, PaintLook> paintLooks_;
};

}  // namespace engine
