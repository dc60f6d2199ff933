#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

/// A typeface rasterised at one pixel height into an 8-bit coverage atlas, for HUD text: the
/// printable ASCII and Latin-1 characters. Load once and share; read-only afterwards.
class Font {
public:
    struct Glyph {
        Vec2 size{0.0f};    ///< pixels
        Vec2 offset{0.0f};  ///< from the pen position on the baseline to the top-left corner
        float advance = 0.0f;
        Vec2 uvMin{0.0f};  ///< atlas coordinates, 0 to 1, top-left
        Vec2 uvMax{0.0f};
    };

    /// The font file, rasterised `pixelHeight` pixels high; nullptr (and an error in the log)
    /// when the file cannot be read or is not a font.
    static std::shared_ptr<Font> Load(const std::filesystem::path& file, float pixelHeight = 32.0f);
    /// The typeface the HUD uses, regular or bold.
    static std::filesystem::path DefaultPath(bool bold = false);

    /// The glyph of a character, or nullptr when the atlas does not hold it.
    const Glyph* Find(char32_t character) const;
    float PixelHeight() const { return pixelHeight_; }
    /// Distance between baselines, pixels.
    float LineHeight() const { return lineHeight_; }
    float Ascent() const { return ascent_; }
    int AtlasWidth() const { return atlasWidth_; }
    int AtlasHeight() const { return atlasHeight_; }
    /// Row by row from the top, one coverage byte a pixel.
    const std::vector<std::uint8_t>& Atlas() const { return atlas_; }

private:
    float pixelHeight_ = 0.0f;
    float lineHeight_ = 0.0f;
    float ascent_ = 0.0f;
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    std::vector<std::uint8_t> atlas_;
    std::map<char32_t, Glyph> glyphs_;
};

/// One character of laid-out text: a rectangle on the screen and where its picture is in a font
/// atlas.
struct TextQuad {
    Vec2 min{0.0f};  ///< pixels, y up (bottom-left of the quad)
    Vec2 max{0.0f};
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
    Color color{1.0f};
    bool bold = false;    ///< drawn from the bold font's atlas
    bool italic = false;  ///< drawn sheared
    int line = 0;         ///< from 0 at the top
};

struct TextLayout {
    std::vector<TextQuad> quads;
    Vec2 size{0.0f};  ///< of the whole block, pixels
    int lines = 0;
    /// How far each line's characters reach from the left edge, pixels.
    std::vector<float> lineWidths;
};

/// Lays out UTF-8 text from a top-left origin (0, 0) downwards, `size` pixels high, wrapping
/// words at `maxWidth` (0: no wrapping) and at '\n'. With `richText` the tags of ParseRichText
/// style the text (bold from `bold` when given, colours, sizes, italics). Characters the font
/// lacks are skipped.
TextLayout LayoutText(const Font& regular, const Font* bold, std::string_view text, float size,
                      Color color, float maxWidth = 0.0f, bool richText = false);

/// Decodes UTF-8; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
