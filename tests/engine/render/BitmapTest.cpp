/*
 * Builds a two-pixel image by hand and uses it to check that stored bytes read back as colours
 * from 0 to 1, and that writing a PNG either leaves a real file on disk or returns an error that
 * names the cause.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/Bitmap.h"
#include "tests/support/TestWorld.h"

namespace {

engine::Bitmap TwoByOne() {
    engine::Bitmap image;
    image.width = 2;
    image.height = 1;
    // Four bytes a pixel, red, green, blue, alpha: an opaque red, then a blue whose alpha 128
    // reads back as 128 / 255, about 0.502.
    image.rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    return image;
}

TEST(Bitmap, PixelsReadAsColoursFromTheTopLeft) {
    const engine::Bitmap image = TwoByOne();
    EXPECT_EQ(image.At(0, 0), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(image.At(1, 0), engine::Color(0, 0, 1, 128.0f / 255.0f));
}

TEST(Bitmap, WritesAPngFileAndReportsWhatKeepsItFromWriting) {
    testing_support::TempFolder folder;
    const auto path = folder.path() / "shot.png";
    const engine::Result<void> written = TwoByOne().WritePng(path);
    ASSERT_TRUE(written.Ok()) << written.Error();
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Every PNG file starts with these eight bytes; binary mode above keeps the line endings among
    // them as they are.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    const engine::Result<void> noFolder =
        TwoByOne().WritePng(folder.path() / "missing" / "shot.png");
    ASSERT_FALSE(noFolder.Ok());
    EXPECT_NE(noFolder.Error().find("missing"), std::string::npos) << noFolder.Error();
    // The path was written to a moment ago, so the failure has to come from the image.
    const engine::Result<void> empty = engine::Bitmap{}.WritePng(path);
    ASSERT_FALSE(empty.Ok());
    EXPECT_NE(empty.Error().find("empty"), std::string::npos) << empty.Error();
}

}  // namespace
