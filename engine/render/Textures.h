#pragma once

#include <string_view>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

/// The pictures the game draws with, made in code the first time one is asked for (the project
/// ships no image files). Surfaces are light greys with a pattern so that a material's colour
/// tints them; shapes for particles, the guide line and HUD pictures are white on a transparent
/// background.
///
/// - "Checker", "Tiles", "Bricks", "Wood", "Grass", "Gravel", "Fabric": surfaces that repeat.
/// - "Soft Dot" (a disc fading out), "Ring", "Footprint", "Arrow" (a chevron pointing along +u,
///   for a ribbon tiled along its length), "Stripes".
/// - "Star", "Coin", "Pause", "Play", "Hand", "Check", "Chevron" (pointing down): HUD pictures.
/// - "Story House" (a house under the sun), "Story Bicycle", "Story Tree": the picture story's
///   page illustrations, opaque and in their own colours.
/// - "Colouring Mango", "Colouring Apple", "Colouring Banana": fruit outlines to colour in (dark
///   lines, white inside, transparent around them), and "Coloured Mango", "Coloured Apple",
///   "Coloured Banana": the same fruit in their own colours.
/// - "Lock", "Sound On", "Sound Off": the front end's HUD pictures; "Level Bench", "Level Shop",
///   "Level Chat", "Level Car": level cards' illustrations, opaque and in their own colours.
///
/// Thread-safe; the pictures live for the whole process.
const Bitmap* BuiltinTexture(std::string_view name);

/// Every name BuiltinTexture knows, in the order above.
const std::vector<std::string_view>& BuiltinTextureNames();

}  // namespace engine
