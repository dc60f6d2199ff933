/*
 * Bakes a font file into one square atlas with a glyph table, and turns UTF-8 text into positioned
 * quads that refer to it. Load checks the file, rasterises at a single pixel height and keeps only
 * the atlas, the metrics and the glyphs. LayoutText splits the text into styled runs, decodes each
 * one and looks its characters up with Find, scaling the baked sizes to the size asked for. A pen
 * position and a baseline carry over from run to run, so words and lines may span several styles.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cstdint>
#include <variant>

#include "engine/core/Log.h"
#include "engine/serialization/FileRead.h"
#include "engine/ui/RichText.h"

// The rasteriser is compiled here with internal linkage, so that no other part of the program
// can clash with its symbols.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {
namespace {

constexpr int kFirstCharacter = 32;

// Big-endian, as font files store their numbers. Nothing is checked here: the caller makes sure
// that at + 3 lies inside the data.
std::uint32_t ReadU32(const std::vector<unsigned char>& d, size_t at) {
    return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) |
           (std::uint32_t{d[at + 2]} << 8) | std::uint32_t{d[at + 3]};
}

// The rasteriser trusts the file it is given; this checks the table directory first so that a
// damaged or foreign file is refused instead of read out of bounds.
bool LooksLikeFont(const std::vector<unsigned char>& data) {
    if (data.size() < 12) {
        return false;
    }
    const std::uint32_t tag = ReadU32(data, 0);
    if (tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4F54544Fu /* OTTO */) {
        return false;
    }
    const size_t tables = (size_t{data[4]} << 8) | data[5];
    // The header takes 12 bytes and each table record 16, so two tables need at least 44 bytes.
    // This has to pass before the loop below reads a record.
    if (tables == 0 || 12 + tables * 16 > data.size()) {
        return false;
    }
    for (size_t i = 0; i < tables; ++i) {
        const size_t entry = 12 + i * 16;
        // Widened to 64 bits, because the sum of two 32-bit values could otherwise wrap round and
        // pass the size test.
        const std::uint64_t offset = ReadU32(data, entry + 8);
        const std::uint64_t length = ReadU32(data, entry + 12);
        if (offset + length > data.size()) {
            return false;
        }
    }
    return true;
}
constexpr int kCharacterCount = 256 - kFirstCharacter;  // ASCII and Latin-1
/// The largest font file that is read; the fonts in use take well under 1 MiB.
constexpr std::uint64_t kMostFontBytes = std::uint64_t{32} << 20;

}  // namespace

std::filesystem::path Font::DefaultPath(bool bold) {
    return std::filesystem::path("/usr/share/fonts/truetype/dejavu") /
           (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, float pixelHeight) {
    auto read = ReadWholeFile(file, kMostFontBytes);
    if (const auto* failure = std::get_if<FileReadFailure>(&read)) {
        Log::Error("Font not loaded: " + file.string() + ": " + failure->what);
        return nullptr;
    }
    const std::string& bytes = std::get<std::string>(read);
    const std::vector<unsigned char> data(bytes.begin(), bytes.end());
    stbtt_fontinfo info;
    // The directory check comes first, so stbtt_InitFont never sees a file that failed it. info
    // keeps pointing into data, which must stay alive until the last glyph lookup below.
    if (!LooksLikeFont(data) || stbtt_InitFont(&info, data.data(), 0) == 0) {
        Log::Error("Font not loaded: " + file.string() + " is not a font file");
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->pixelHeight_ = pixelHeight;
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * scale;
    // descent is negative below the baseline, so subtracting it adds height: ascent 1900, descent
    // -500 and gap 0 make 2400 font units before scaling.
    font->lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;

    // Grow the atlas until every character fits.
    std::vector<stbtt_bakedchar> baked(kCharacterCount);
    // Tries sides of 256, 512, 1024, 2048 and 4096. The bake returns a positive number only when
    // all the characters fitted, and assign wipes what a failed try had drawn.
    for (int side = 256; side <= 4096; side *= 2) {
        font->atlas_.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        const int result =
            stbtt_BakeFontBitmap(data.data(), 0, pixelHeight, font->atlas_.data(), side, side,
                                 kFirstCharacter, kCharacterCount, baked.data());
        if (result > 0) {
            font->atlasWidth_ = side;
            font->atlasHeight_ = side;
            break;
        }
    }
    if (font->atlasWidth_ == 0) {
        Log::Error("Font not loaded: " + file.string() + " does not fit an atlas at this size");
        return nullptr;
    }
    const float w = static_cast<float>(font->atlasWidth_);
    const float h = static_cast<float>(font->atlasHeight_);
    for (int i = 0; i < kCharacterCount; ++i) {
        const stbtt_bakedchar& b = baked[static_cast<size_t>(i)];
        if (stbtt_FindGlyphIndex(&info, kFirstCharacter + i) == 0) {
            continue;  // the typeface has no such character
        }
        Glyph glyph;
        glyph.size = {static_cast<float>(b.x1 - b.x0), static_cast<float>(b.y1 - b.y0)};
        glyph.offset = {b.xoff, b.yoff};
        glyph.advance = b.xadvance;
        glyph.uvMin = {static_cast<float>(b.x0) / w, static_cast<float>(b.y0) / h};
        glyph.uvMax = {static_cast<float>(b.x1) / w, static_cast<float>(b.y1) / h};
        font->glyphs_.emplace(static_cast<char32_t>(kFirstCharacter + i), glyph);
    }
    return font;
}

const Font::Glyph* Font::Find(char32_t character) const {
    auto it = glyphs_.find(character);
    return it == glyphs_.end() ? nullptr : &it->second;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80           ? 1
                     : (byte >> 5) == 0x6  ? 2
                     : (byte >> 4) == 0xE  ? 3
                     : (byte >> 3) == 0x1E ? 4
                                           : 0;
        // A stray continuation byte or a sequence cut off by the end costs one U+FFFD and one
        // byte, so a text ending in E2 82 yields two of them.
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte. For C3 A9, C3 & 1F is 3, and 3 << 6
        // joined with 29 gives E9, the letter é.
        char32_t code = length == 1 ? byte : byte & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(valid ? code : U'\uFFFD');
        i += valid ? static_cast<size_t>(length) : 1;
    }
    return out;
}

// Lines run downwards from y 0 into negative y, and x starts at 0 on each. A maxWidth of 0 or less
// turns wrapping off; line breaks in the text still count.
TextLayout LayoutText(const Font& regular, const Font* bold, std::string_view text, float size,
                      Color color, float maxWidth, bool richText) {
    const std::vector<TextRun> runs =
        richText ? ParseRichText(text, color)
                 : std::vector<TextRun>{{std::string(text), false, false, color, 0.0f}};
    TextLayout layout;
    float penX = 0.0f;
    float baseline = 0.0f;
    float lineHeight = 0.0f;
    float widest = 0.0f;
    size_t lineStart = 0;  // first quad of the current line
    size_t wordStart = 0;  // first quad of the current word
    float wordStartX = 0.0f;
    // Leaves wordStart and wordStartX alone; the caller has to reset them, or the next wrap would
    // shift quads of the finished line.
    auto newLine = [&] {
        widest = std::max(widest, penX);
        baseline -= lineHeight;
        penX = 0.0f;
        lineStart = layout.quads.size();
        ++layout.lines;
    };
    layout.lines = 1;
    bool firstLineSized = false;
    for (const TextRun& run : runs) {
        const float runSize = run.size > 0.0f ? run.size : size;
        const Font& font = run.bold && bold != nullptr ? *bold : regular;
        // Glyphs are measured at the baked height, so a font baked at 32 and drawn at 16 uses a
        // scale of 0.5.
        const float scale = runSize / font.PixelHeight();
        const float runLine = font.LineHeight() * scale;
        if (!firstLineSized) {
            baseline = -font.Ascent() * scale;
            firstLineSized = true;
        }
        // Only ever grows, so one large run also spaces out the lines after it.
        lineHeight = std::max(lineHeight, runLine);
        for (char32_t c : DecodeUtf8(run.text)) {
            if (c == U'\n') {
                newLine();
                wordStart = layout.quads.size();
                wordStartX = 0.0f;
                continue;
            }
            if (c == U' ') {
                // A space makes no quad and never wraps by itself; it only marks where the next
                // word begins.
                wordStart = layout.quads.size();
                if (const Font::Glyph* space = font.Find(c)) {
                    penX += space->advance * scale;
                }
                wordStartX = penX;
                continue;
            }
            const Font::Glyph* glyph = font.Find(c);
            if (glyph == nullptr) {
                continue;
            }
            // A word that already starts its line stays there and may run past maxWidth, since
            // moving it down would gain nothing. Example: with maxWidth 100, a word begun at 60,
            // the pen at 95 and an advance of 10, 105 is too wide, so the word shifts left by 60
            // and the pen continues at 35.
            if (maxWidth > 0.0f && penX + glyph->advance * scale > maxWidth &&
                wordStart > lineStart) {
                // The word moves down whole: its quads shift to the start of a new line.
                const float shift = wordStartX;
                widest = std::max(widest, shift);
                baseline -= lineHeight;
                ++layout.lines;
                lineStart = wordStart;
                for (size_t q = wordStart; q < layout.quads.size(); ++q) {
                    layout.quads[q].min += Vec2(-shift, -lineHeight);
                    layout.quads[q].max += Vec2(-shift, -lineHeight);
                    layout.quads[q].line = layout.lines - 1;
                }
                penX -= shift;
                wordStartX = 0.0f;
            }
            TextQuad quad;
            // Glyph offsets count downwards from the baseline while the layout counts upwards,
            // hence the subtraction. At scale 1, offset.y -10 and height 12 put the top 10 above
            // the baseline and the bottom 2 below it.
            quad.min = {penX + glyph->offset.x * scale,
                        baseline - (glyph->offset.y + glyph->size.y) * scale};
            quad.max = {quad.min.x + glyph->size.x * scale, baseline - glyph->offset.y * scale};
            quad.uvMin = glyph->uvMin;
            quad.uvMax = glyph->uvMax;
            quad.color = run.color;
            quad.bold = run.bold && bold != nullptr;
            quad.italic = run.italic;
            quad.line = layout.lines - 1;
            layout.quads.push_back(quad);
            penX += glyph->advance * scale;
        }
    }
    // The last line ends without a call to newLine, so its width is taken in here.
    widest = std::max(widest, penX);
    layout.size = {
        widest, -baseline + lineHeight -
                    (lineHeight > 0.0f ? regular.Ascent() * size / regular.PixelHeight() : 0.0f)};
    layout.size.y = static_cast<float>(layout.lines) * lineHeight;
    // Measured from the right edges of the quads, so trailing spaces do not count here, though
    // they do in layout.size.x. A line without quads keeps 0.
    layout.lineWidths.assign(static_cast<size_t>(layout.lines), 0.0f);
    for (const TextQuad& quad : layout.quads) {
        float& width = layout.lineWidths[static_cast<size_t>(quad.line)];
        width = std::max(width, quad.max.x);
    }
    return layout;
}

}  // namespace engine
