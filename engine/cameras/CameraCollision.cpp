#include "engine/cameras/CameraCollision.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

// Moving bodies a sweep looks past before it gives up and stops at the last one.
constexpr int kMostSkippedBodies = 4;

const bool kRegistered =
    RegisterRecord<CameraCollision>("CameraCollision", [](TypeBuilder<CameraCollision>& t) {
        t.Field("radius", &CameraCollision::radius)
            .Field("recoverTime", &CameraCollision::recoverTime);
    });

}  // namespace

float CameraCollision::ClearDistance(Vec3 pivot, Vec3 wanted, float radius) {
    const Vec3 offset = wanted - pivot;
    const float length = Length(offset);
    if (length < 1e-4f || radius <= 0.0f) {
        return length;
    }
    const Vec3 direction = offset / length;
    float travelled = 0.0f;
    for (int skipped = 0; skipped <= kMostSkippedBodies; ++skipped) {
        RaycastHit hit;
        if (!Physics::SphereCast(pivot + direction * travelled, radius, direction, hit,
                                 length - travelled)) {
            return length;
        }
        if (hit.rigidbody() == nullptr) {
            return travelled + hit.distance;
        }
        // A moving body: sweep on from just past where the sphere met it, which the sweep no
        // longer reports since it starts inside.
        travelled += hit.distance + radius;
        if (travelled >= length) {
            return length;
        }
    }
    return length;
}

Vec3 CameraCollision::Resolve(Vec3 pivot, Vec3 wanted, float dt) {
    const Vec3 offset = wanted - pivot;
    const float length = Length(offset);
    if (radius <= 0.0f || length < 1e-4f) {
        pulledIn_ = 0.0f;
        return wanted;
    }
    // What is held is how far the camera is pulled in, not its distance, so that an orbit that
    // widens or narrows in the open is followed at once.
    const float needed = length - ClearDistance(pivot, wanted, radius);
    if (needed >= pulledIn_ || recoverTime <= 0.0f) {
        pulledIn_ = needed;
    } else {
        pulledIn_ = needed + (pulledIn_ - needed) * std::exp(-std::max(dt, 0.0f) / recoverTime);
    }
    return pivot + offset * ((length - pulledIn_) / length);
}

}  // namespace engine
