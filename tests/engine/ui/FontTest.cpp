/*
 * Loads the default typeface in regular and bold and checks its glyph atlas, text layout and
 * rich-text tags. Layouts are judged by their quads, line counts and sizes, mostly as comparisons,
 * so few exact glyph measurements are needed. Broken files and bad UTF-8 are tested without the
 * fixture, so those checks run even where the typeface is absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/ui/Font.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Font;

class FontTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        // Skipping or failing an assertion in SetUp keeps the test body from running, so the
        // bodies may dereference both fonts.
        if (!std::filesystem::exists(Font::DefaultPath())) {
            GTEST_SKIP() << "the HUD typeface is not installed";
        }
        regular = Font::Load(Font::DefaultPath(), 32.0f);
        bold = Font::Load(Font::DefaultPath(true), 32.0f);
        ASSERT_NE(regular, nullptr);
        ASSERT_NE(bold, nullptr);
    }
    std::shared_ptr<Font> regular;
    std::shared_ptr<Font> bold;
};

TEST_F(FontTest, AtlasHoldsInkedGlyphsOfLatinText) {
    for (char32_t c : {U'A', U'g', U'%', U'\u00e9'}) {
        const Font::Glyph* glyph = regular->Find(c);
        ASSERT_NE(glyph, nullptr) << static_cast<int>(c);
        EXPECT_GT(glyph->size.x, 0.0f);
        EXPECT_GT(glyph->advance, 0.0f);
    }
    EXPECT_EQ(regular->Find(U'\u4e00'), nullptr) << "outside the atlas";
    const auto& atlas = regular->Atlas();
    // Many strong values show that glyphs were really drawn into the atlas, not just measured.
    EXPECT_GT(std::count_if(atlas.begin(), atlas.end(), [](auto v) { return v > 128; }), 1000);
}

TEST_F(FontTest, LayoutGrowsWithTheTextAndWrapsWholeWords) {
    const engine::Color white{1.0f};
    const auto short_ = engine::LayoutText(*regular, nullptr, "X100", 32.0f, white);
    const auto longer = engine::LayoutText(*regular, nullptr, "X100 coins", 32.0f, white);
    EXPECT_EQ(short_.quads.size(), 4u);
    EXPECT_GT(longer.size.x, short_.size.x);
    EXPECT_EQ(longer.lines, 1);

    const auto wrapped =
        engine::LayoutText(*regular, nullptr, "walk to the bench", 32.0f, white, 120.0f);
    EXPECT_GE(wrapped.lines, 2);
    // One pixel of slack is allowed beyond the wrap width.
    EXPECT_LE(wrapped.size.x, 120.0f + 1.0f);
    // The first letter of a wrapped word starts its line.
    const float lowest =
        std::min_element(wrapped.quads.begin(), wrapped.quads.end(),
                         [](const auto& a, const auto& b) { return a.min.y < b.min.y; })
            ->min.x;
    EXPECT_LT(lowest, 10.0f);

    const auto twoLines = engine::LayoutText(*regular, nullptr, "a\nb", 32.0f, white);
    EXPECT_EQ(twoLines.lines, 2);
    // Here y grows upward, so the second line's top lies below the first line's bottom.
    EXPECT_LT(twoLines.quads[1].max.y, twoLines.quads[0].min.y);
}

TEST_F(FontTest, RichTextCarriesBoldAndColourToItsQuads) {
    const auto layout =
        engine::LayoutText(*regular, bold.get(), "a<b>b</b><color=#00ff00>c</color>", 32.0f,
                           engine::Color{1.0f}, 0.0f, true);
    // Tags yield no quads: only a, b and c remain.
    ASSERT_EQ(layout.quads.size(), 3u);
    EXPECT_FALSE(layout.quads[0].bold);
    EXPECT_TRUE(layout.quads[1].bold);
    EXPECT_EQ(layout.quads[2].color, engine::Color(0, 1, 0, 1));
}

TEST(FontFile, MissingOrBrokenFilesAreErrors) {
    testing_support::TempFolder folder;
    EXPECT_EQ(Font::Load(folder.path() / "none.ttf"), nullptr);
    EXPECT_EQ(Font::Load(folder.Write("bad.ttf", "not a font")), nullptr);
    // C3 A9 is the two-byte form of U+00E9. FF can never occur in UTF-8, so it becomes the
    // replacement character U+FFFD.
    EXPECT_EQ(engine::DecodeUtf8("\xc3\xa9\xff"), std::u32string(U"\u00e9\uFFFD"));
}

}  // namespace
