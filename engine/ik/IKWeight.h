#pragma once

namespace engine {

/// A weight as the IK solvers use it: clamped to [0, 1], with NaN read as 0. Callers may store
/// any value (a bicycle's pedalling weights go below 0); the solvers never extrapolate.
inline float IKWeight(float weight) {
    return weight > 0.0f ? (weight < 1.0f ? weight : 1.0f) : 0.0f;
}

}  // namespace engine
