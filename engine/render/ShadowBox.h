#pragma once

#include "engine/math/Math.h"
#include "engine/render/RenderScene.h"

namespace engine {

/// The part of the world the shadow map covers: an orthographic box seen from the light,
/// fitted around what the camera sees up to `distance` along its view.
///
/// The box is as wide as the sphere around that slice of the camera's view, which turns and
/// moves with the camera without changing size, and its middle is moved to whole texels of the
/// map (`texels` across), so that shadow edges stay put on screen instead of shimmering as the
/// camera moves. Towards the light it reaches kCasterReach further than the slice, so that
/// something off screen between the light and what is seen still casts its shadow into view.
Mat4 FitShadowBox(const RenderFrame& frame, float distance, int texels);

/// How far beyond the seen slice towards the light the box takes in casters, in world units.
inline constexpr float kCasterReach = 60.0f;

}  // namespace engine
