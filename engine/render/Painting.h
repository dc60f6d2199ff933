#pragma once

#include <functional>

#include "engine/math/Math.h"
#include "engine/render/Bitmap.h"

/// The toolkit pictures made in code are painted with. A picture is a function from a pixel's
/// position to its colour; shapes are signed distances (negative inside) turned into coverage by
/// Inside, and coverages are laid over each other with Over. Positions run 0 to 1 across the
/// picture: u from the left, v from the top row down.
namespace engine::paint {

inline constexpr float kPi = 3.14159265358979f;

/// A pixel's colour from its centre's coordinates.
using Painter = std::function<Color(float u, float v)>;

/// A size × size picture, each pixel painted at its centre and rounded to 8 bits.
Bitmap Paint(int size, const Painter& paint);

// ---- Patterns ----

/// A repeatable pseudo-random value in [0, 1) for a lattice point.
float Hash(int x, int y, int seed);
/// Smooth value noise that repeats every `period` lattice cells, so tiled surfaces show no seam.
float Noise(float u, float v, int period, int seed);
/// Noise over three octaves (period, twice and four times it), 0 to 1.
float Fractal(float u, float v, int period, int seed);

// ---- Colours ----

/// An opaque grey.
Color Grey(float value);
/// White with `coverage` as alpha: a shape that the material or image colour tints.
Color Shape(float coverage);
/// Paints `top` over `below` where `coverage` (0 to 1) says so.
Color Over(const Color& below, const Color& top, float coverage);
/// A backdrop of sky fading to the horizon over a green meadow from `ground` down.
Color Landscape(float v, float ground);

// ---- Shapes ----

/// Coverage of a shape edge from a signed distance, with `soft` of blur.
float Inside(float distance, float soft);
/// Distance from (px, py) to the segment from (ax, ay) to (bx, by).
float Segment(float px, float py, float ax, float ay, float bx, float by);
/// Coverage of a disc of radius `r` about (cx, cy), with a small soft edge.
float Disc(float u, float v, float cx, float cy, float r);
/// Coverage of the axis-aligned box from (x0, y0) to (x1, y1).
float Box(float u, float v, float x0, float y0, float x1, float y1);
/// Coverage of a stroke of half-width `w` from (ax, ay) to (bx, by).
float Stroke(float u, float v, float ax, float ay, float bx, float by, float w);

}  // namespace engine::paint
