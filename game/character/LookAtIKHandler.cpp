/*
 * Chooses a target weight of 0 or 1 each tick from the camera's direction and the player's speed,
 * then moves the stored weight towards it and passes it to the look-at solver.
 */
#include "game/character/LookAtIKHandler.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void LookAtIKHandler::Start() {
    LIK = GetComponent<engine::LookAtIK>();
    m_RigidBody = GameManager::Instance()->Player->GetComponent<engine::Rigidbody>();
}

void LookAtIKHandler::TickUpdate() {
    const engine::Vec3 toCamera =
        engine::Normalize(camera->transform().position() - transform().position());
    const float angle = engine::Angle(transform().forward(), toCamera);
    // With the default 150, this is true from 75 degrees off the facing direction.
    look = angle >= viewAngle * 0.5f;
    float target = look ? 1.0f : 0.0f;
    // Movement overrides the angle test.
    if (engine::Length(m_RigidBody->velocity()) > 1.0f) {
        target = 0.0f;
        look = false;
    }
    // A full fade takes half a second.
    w = engine::MoveTowards(w, target, 2.0f * engine::Time::deltaTime());
    LIK->SetLookAtWeight(w);
}

namespace {
const bool kRegistered = engine::RegisterType<LookAtIKHandler, engine::Behaviour>(
    "LookAtIKHandler", [](engine::TypeBuilder<LookAtIKHandler>& t) {
        t.Field("camera", &LookAtIKHandler::camera)
            .Field("viewAngle", &LookAtIKHandler::viewAngle)
            .Range(150.0f, 360.0f);
    });
}  // namespace

}  // namespace game
