#pragma once

#include "engine/core/GameObject.h"

namespace engine {

/// Makes a copy of `original` and everything under it as a child of `parent`, in the parent's
/// scene: names, tags, layers, active flags, local placements, and every component with the
/// fields the type registry knows and its enabled flag. The copy takes the original's local
/// placement under its new parent. References that point into the original's tree point at the
/// matching parts of the copy; references elsewhere are kept. In a running scene the copy's
/// components wake once all of it exists, as a scene file's objects do.
GameObject& Instantiate(const GameObject& original, Transform& parent);

}  // namespace engine
