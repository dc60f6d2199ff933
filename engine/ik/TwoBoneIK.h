#pragma once

#include "engine/math/Math.h"

namespace engine {

/// Where the middle and end joints of a two-bone chain go to reach a goal.
struct TwoBonePose {
    Vec3 mid;
    Vec3 end;
};

/// Solves a two-bone chain (upper arm, forearm; thigh, shin) analytically, in world space.
/// `root`, `mid` and `end` are the joints' current positions, which fix the two bone lengths;
/// the chain keeps them. The middle joint bends towards `bendHint` (any length; only its part
/// across the root-to-goal line counts). A goal out of reach gives the chain stretched straight
/// towards it; a goal closer than the bones can fold gives the chain folded as far as it goes.
/// Degenerate input (a zero-length bone, a goal on the root, a hint along the line) never gives
/// NaN: the current direction of the chain and then any perpendicular serve instead.
TwoBonePose SolveTwoBone(const Vec3& root, const Vec3& mid, const Vec3& end, const Vec3& goal,
                         const Vec3& bendHint);

}  // namespace engine
