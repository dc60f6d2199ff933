#include "game/guidance/LookAtTrigger.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/guidance/TriggerTags.h"

namespace game {

void LookAtTrigger::OnTriggerEnter(engine::Collider& other) {
    ForEachMatchingTag(TriggerTags, other, [this, &other] {
        TurnLookers(other.transform());
        OnTriggerEnterEvent.Invoke();
    });
}

void LookAtTrigger::OnTriggerExit(engine::Collider& other) {
    ForEachMatchingTag(TriggerTags, other, [this] { OnTriggerExitEvent.Invoke(); });
}

void LookAtTrigger::TurnLookers(const engine::Transform& comer) {
    // The direction is taken from this trigger, not from each looker, so every looker takes the
    // same heading: the one from the zone's centre to the comer.
    const engine::Vec3 direction = comer.position() - transform().position();
    if (direction.x == 0.0f && direction.z == 0.0f) {
        return;  // straight above or below: no heading to turn to
    }
    constexpr float kRadiansToDegrees = 57.29578f;
    const engine::Quat heading =
        engine::Euler({0.0f, std::atan2(direction.x, direction.z) * kRadiansToDegrees, 0.0f});
    const engine::Quat turned =
        engine::Slerp(transform().rotation(), heading, engine::Time::deltaTime() * 100.0f);
    for (const engine::Ref<engine::Transform>& looker : Looker) {
        if (engine::Transform* t = looker.Get()) {
            t->SetRotation(turned);
        }
    }
}

namespace {
const bool kRegistered = engine::RegisterType<LookAtTrigger, engine::Behaviour>(
    "LookAtTrigger", [](engine::TypeBuilder<LookAtTrigger>& t) {
        t.Field("TriggerTags", &LookAtTrigger::TriggerTags)
            .Field("Looker", &LookAtTrigger::Looker)
            .Field("OnTriggerEnterEvent", &LookAtTrigger::OnTriggerEnterEvent)
            .Field("OnTriggerExitEvent", &LookAtTrigger::OnTriggerExitEvent);
    });
}  // namespace

}  // namespace game
