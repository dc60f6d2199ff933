#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

/// Turns a limb of three joints (shoulder, elbow, wrist; or hip, knee, ankle) so that the end
/// joint moves towards `target` by `weight` (0 leaves the limb as it is, 1 reaches as far as the
/// limb's lengths allow). The middle joint bends in the plane in which it is already bent; a
/// straight limb bends towards the world direction `bendHint`. Only the rotations of `upper`
/// and `middle` change; the lengths of the limb stay.
void SolveLimbIK(Transform& upper, Transform& middle, const Transform& end, Vec3 target,
                 float weight, Vec3 bendHint);

}  // namespace engine
