/*
 * Stateless helpers for placing, blending and turning. The blends use 1 - e^(-speed * dt), so
 * towards a fixed target two short frames give the same result as one long one.
 */
#include "game/core/ZoMethods.h"

#include "engine/core/Time.h"

namespace game {

void ZoMethods::Align(engine::Transform& target, const engine::Transform& AlighTo) {
    target.SetPositionAndRotation(AlighTo.position(), AlighTo.rotation());
}

// With speed 5 and dt 0.1 the factor is about 0.39, taking 0 towards 10 to about 3.9.
float ZoMethods::Damp(float source, float target, float speed, float dt) {
    return engine::LerpUnclamped(source, target, 1.0f - std::exp(-speed * dt));
}

engine::Vec3 ZoMethods::Damp(engine::Vec3 source, engine::Vec3 target, float speed, float dt) {
    return engine::Lerp(source, target, 1.0f - std::exp(-speed * dt));
}

engine::Quat ZoMethods::FlatLookRotation(engine::Vec3 target, const engine::Transform& t) {
    engine::Quat rotation = engine::LookRotation(target - t.position(), engine::kUp);
    // Dropping x and z keeps only the turn about the vertical axis; the transform renormalises.
    rotation.x = 0.0f;
    rotation.z = 0.0f;
    return engine::Normalize(rotation);
}

void ZoMethods::LookAt(engine::Vec3 target, engine::Transform& t) {
    t.SetRotation(FlatLookRotation(target, t));
}

void ZoMethods::LookAt(engine::Vec3 target, engine::Transform& t, float Smoothness) {
    const float fraction = 1.0f - std::exp(-engine::Time::deltaTime() * Smoothness);
    // The blend starts from the full current rotation, so any tilt fades out along with the turn.
    t.SetRotation(engine::Slerp(t.rotation(), FlatLookRotation(target, t), fraction));
}

}  // namespace game
