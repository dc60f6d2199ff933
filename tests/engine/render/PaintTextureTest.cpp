/*
 * Checks painting on a picture at two levels. The PaintTexture tests call PaintLine in pixel
 * coordinates on a small drawn outline and compare every pixel with an independent distance
 * calculation, then check the coverage, the version number and the lookup by name. The
 * PaintSurfaces tests send pointer events through the world's PointerInput to a surface on screen,
 * and follow them through the mapping to picture pixels, the painted result and the stroke events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/PaintSurface.h"
#include "engine/render/PaintTexture.h"
#include "engine/render/Textures.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Bitmap;
using engine::Color;
using engine::PaintTexture;
using engine::Vec2;

const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// 40 x 30 pixels: a white area to colour from (8, 6) to (31, 23) inside a one-pixel black
// line, transparent around it.
Bitmap Outline() {
    Bitmap picture;
    picture.width = 40;
    picture.height = 30;
    // All zero bytes make every pixel transparent; the loops then fill in the line and the white
    // area, which is 24 x 18 pixels.
    picture.rgba.assign(40 * 30 * 4, 0);
    for (int y = 5; y <= 24; ++y) {
        for (int x = 7; x <= 32; ++x) {
            const bool line = x == 7 || x == 32 || y == 5 || y == 24;
            std::uint8_t* p = &picture.rgba[static_cast<size_t>(y * 40 + x) * 4];
            p[0] = p[1] = p[2] = line ? 0 : 255;
            p[3] = 255;
        }
    }
    return picture;
}

// The margins allow for rounding of the colour to bytes. Alpha is tested too, so a transparent
// pixel never passes as painted.
bool IsRed(const Bitmap& b, int x, int y) {
    const Color c = b.At(x, y);
    return c[0] > 0.99f && c[1] < 0.01f && c[2] < 0.01f && c[3] > 0.99f;
}

// Projects p onto the segment and clamps to its ends, so the area within a radius has round caps.
// From (0, 0) to (10, 0), the point (13, 4) gives t = 1.3, clamped to 1, and a distance of 5. A
// segment of no length, as in the dab case, takes t = 0 instead of dividing by zero.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const float l = d.x * d.x + d.y * d.y;
    const float t =
        l > 0.0f ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / l, 0.0f, 1.0f) : 0.0f;
    const Vec2 q = a + d * t - p;
    return std::sqrt(q.x * q.x + q.y * q.y);
}

TEST(PaintTexture, BrushPaintsExactlyTheAreaToColourUnderItsSweep) {
    struct Case {
        const char* what;
        Vec2 from;
        Vec2 to;
        float radius;
    };
    const std::vector<Case> cases = {
        {"across, leaving the area at both ends", {0, 15}, {40, 15}, 3.0f},
        {"diagonal", {10, 8}, {28, 21}, 2.5f},
        {"steep, backwards", {22, 28}, {18, 1}, 1.7f},
        {"a dab", {12.3f, 10.8f}, {12.3f, 10.8f}, 4.0f},
        {"from far outside the picture", {-50, -40}, {20, 15}, 2.0f},
        {"only over the line and outside", {7.5f, 0}, {7.5f, 30}, 0.4f},
    };
    for (const Case& c : cases) {
        PaintTexture paint(Outline());
        // A copy, not a reference: it has to keep the pixels as they were before the stroke.
        const Bitmap before = paint.Pixels();
        const int covered = paint.PaintLine(c.from, c.to, c.radius, kRed);
        int expected = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                // A pixel is under the brush when its centre is, and the centre lies half a pixel
                // in from its corner.
                const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const bool under = SegmentDistance(centre, c.from, c.to) <= c.radius;
                const bool area = x >= 8 && x <= 31 && y >= 6 && y <= 23;
                ASSERT_EQ(paint.IsPaintable(x, y), area) << c.what << " at " << x << "," << y;
                if (under && area) {
                    ++expected;
                    EXPECT_TRUE(IsRed(paint.Pixels(), x, y)) << c.what << " at " << x << "," << y;
                } else {
                    EXPECT_EQ(paint.Pixels().At(x, y), before.At(x, y))
                        << c.what << " touched " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(covered, expected) << c.what;
        EXPECT_EQ(paint.PaintedCount(), expected) << c.what;
        // A fresh texture has version 1. The last case touches just column 7, whose centres at 7.5
        // belong to the line, so nothing is painted and the version must stay.
        EXPECT_EQ(paint.Version() != 1, expected > 0) << c.what << ": version moves on changes";
    }
}

TEST(PaintTexture, CoverageCountsEachPaintedPixelOnceUntilCleared) {
    PaintTexture paint(Outline());
    ASSERT_EQ(paint.PaintableCount(), 24 * 18);
    EXPECT_EQ(paint.Coverage(), 0.0f);

    // The centres of row 6 are 0.5 from the stroke and those of row 7 are 1.5 away, so a radius of
    // 1 takes one row. Row 5 is also in reach but is line.
    const int first = paint.PaintLine({8, 6}, {32, 6}, 1.0f, kRed);  // the top row of the area
    EXPECT_EQ(first, 24);
    EXPECT_FLOAT_EQ(paint.Coverage(), 24.0f / (24 * 18));
    // PaintLine returns the pixels under the brush, painted before or not; Coverage counts each of
    // them once.
    EXPECT_EQ(paint.PaintLine({8, 6}, {32, 6}, 1.0f, kRed), 24) << "covered again";
    EXPECT_FLOAT_EQ(paint.Coverage(), 24.0f / (24 * 18)) << "painting over adds nothing";

    paint.PaintLine({0, 15}, {40, 15}, 40.0f, kRed);
    EXPECT_FLOAT_EQ(paint.Coverage(), 1.0f);
    const auto version = paint.Version();
    paint.Clear();
    EXPECT_EQ(paint.Coverage(), 0.0f);
    // Clearing also moves the version forward, since the pixels change; it does not go back to the
    // first number.
    EXPECT_GT(paint.Version(), version);
    EXPECT_EQ(paint.Pixels().rgba, Outline().rgba);

    // With no paintable pixel the coverage is defined as 0, where a plain division would be 0 / 0.
    Bitmap blank;
    blank.width = blank.height = 4;
    blank.rgba.assign(64, 0);
    const PaintTexture nothing(blank);
    EXPECT_EQ(nothing.Coverage(), 0.0f) << "a picture with nothing to colour";
}

TEST(PaintTexture, IsFoundByItsNameWhileItLives) {
    std::string name;
    {
        const PaintTexture a(Outline());
        const PaintTexture b(Outline());
        EXPECT_NE(a.Name(), b.Name());
        EXPECT_EQ(PaintTexture::Find(a.Name()), &a);
        EXPECT_EQ(PaintTexture::Find(b.Name()), &b);
        // Copied out, as the texture that owns the name is destroyed at the end of this block.
        name = a.Name();
    }
    EXPECT_EQ(PaintTexture::Find(name), nullptr);
}

// A 256 x 256 apple picture shown over 512 x 512 screen pixels, from (384, 104) to (896, 616).
class PaintSurfaces : public testing_support::WorldTest {
protected:
    engine::PaintSurface& Surface(const std::string& picture) {
        engine::GameObject& object = world().CreateObject("Apple");
        object.SetActive(false);  // wakes with its fields set, as from a scene file
        object.AddComponent<engine::RectTransform>().sizeDelta = {512, 512};
        object.AddComponent<engine::Image>();
        auto& surface = object.AddComponent<engine::PaintSurface>();
        surface.picture = picture;
        surface.brushColor = kRed;
        surface.brushRadius = 6.0f;
        surface.onStroke.AddListener([this] { ++strokes; });
        surface.onStrokeEnd.AddListener([this] { ++ends; });
        object.SetActive(true);
        Step();
        return surface;
    }
    // Presses at the first point, moves once to each later one and releases at the last, so n
    // points give n - 1 movements. The list must not be empty.
    void Drag(const std::vector<Vec2>& points) {
        auto& pointers = world().System<engine::PointerInput>();
        pointers.PointerDown(1, points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            pointers.PointerDrag(1, points[i]);
        }
        pointers.PointerUp(1, points.back());
    }
    int strokes = 0;
    int ends = 0;
};

TEST_F(PaintSurfaces, DragPaintsThePictureUnderThePointerAndCountsStrokes) {
    engine::PaintSurface& surface = Surface("Colouring Apple");
    const PaintTexture* paint = surface.Texture();
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(surface.GetComponent<engine::Image>()->sprite, paint->Name());
    ASSERT_GT(paint->PaintableCount(), 10000);

    // Across the middle of the apple: screen (560, 330) to (720, 330) is picture row 143,
    // columns 88 to 168.
    Drag({{560, 330}, {600, 330}, {660, 330}, {720, 330}});
    EXPECT_EQ(strokes, 3) << "one for each movement over the fruit";
    EXPECT_EQ(ends, 1);
    for (int x = 90; x <= 166; x += 4) {
        EXPECT_TRUE(IsRed(paint->Pixels(), x, 143)) << "under the drag at column " << x;
    }
    // Row 120 is 23 rows from the stroke, well beyond the brush radius of 6.
    EXPECT_FALSE(IsRed(paint->Pixels(), 128, 120)) << "above the brush";
    EXPECT_GT(surface.Coverage(), 0.0f);
    EXPECT_LT(surface.Coverage(), 0.2f);

    // In the transparent corner of the picture and beyond its edge: nothing to colour.
    const float coverage = surface.Coverage();
    // Releasing the pointer ends the stroke even when it painted nothing, so the count of ends
    // rises while that of strokes does not.
    Drag({{390, 610}, {420, 600}, {300, 700}});
    EXPECT_EQ(strokes, 3);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(surface.Coverage(), coverage);
    EXPECT_EQ(paint->Pixels().At(2, 2), engine::BuiltinTexture("Colouring Apple")->At(2, 2));
}

TEST_F(PaintSurfaces, UnknownPictureIsNamedAndPaintsNothing) {
    engine::PaintSurface& surface = Surface("Colouring Pear");
    EXPECT_TRUE(log->Contains("no picture named 'Colouring Pear'", engine::LogLevel::Error));
    EXPECT_EQ(surface.Texture(), nullptr);
    // A surface without a texture has to take pointer events without painting or reporting a
    // stroke.
    Drag({{560, 330}, {720, 330}});
    EXPECT_EQ(strokes, 0);
    EXPECT_EQ(surface.Coverage(), 0.0f);
}

}  // namespace
