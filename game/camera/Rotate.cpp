/*
 * Accumulates a yaw angle and writes the whole rotation back every frame, so rotation changes made
 * elsewhere after Start are overwritten.
 */
#include "game/camera/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void Rotate::Start() {
    angle = transform().eulerAngles();
}

void Rotate::Update() {
    // Scaled by frame time: a frame of 0.02 s adds 2 degrees.
    angle.y += engine::Time::deltaTime() * 100.0f;
    transform().SetEulerAngles(angle);
}

namespace {
const bool kRegistered = engine::RegisterType<Rotate, engine::Behaviour>(
    "Rotate", [](engine::TypeBuilder<Rotate>& t) { t.Field("angle", &Rotate::angle); });
}  // namespace

}  // namespace game
