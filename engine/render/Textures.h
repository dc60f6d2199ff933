#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Painting.h"

namespace engine {

/// The pictures the game draws with, made in code (the project ships no image files) and each
/// painted the first time it is asked for. The engine paints its own here:
///
/// - "Checker", "Tiles", "Bricks", "Wood", "Grass", "Gravel", "Fabric": surfaces that repeat,
///   light greys with a pattern so that a material's colour tints them.
/// - "Soft Dot" (a disc fading out, the particles' default), "Ring", "Footprint", "Arrow" (a
///   chevron pointing along +u, for a ribbon tiled along its length), "Stripes", "Chevron"
///   (pointing down, a closed drop-down list's arrow): shapes, white on a transparent background.
///
/// The game registers its pictures beside the code that shows them, with RegisterBuiltinTexture:
/// the HUD's icons in game/core/HudPictures.cpp, the front end's in game/menus/ (MenuPictures,
/// LevelCards), the story pages in game/guidance/StoryPictures.cpp, the dressing icons and the
/// colouring fruit in game/props/ (DressPictures, ColouringPictures).
///
/// Thread-safe; the pictures live for the whole process. nullptr for a name nobody registered.
const Bitmap* BuiltinTexture(std::string_view name);

/// Every name BuiltinTexture knows, in name order.
const std::vector<std::string_view>& BuiltinTextureNames();

/// Registers a size × size picture painted by `painter`, during static initialisation: the file
/// that paints it holds `const bool kRegistered = [] { RegisterBuiltinTexture(...); ... }();`.
/// A name registered already keeps its first picture; false then.
bool RegisterBuiltinTexture(std::string name, int size, paint::Painter painter);

}  // namespace engine
