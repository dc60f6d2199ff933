#include "game/guidance/DelayTriggerEvent.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace game {
namespace {

// How close to zero counts as none left: waits are measured in frames, so the countdown ends in
// the frame that reaches zero.
constexpr float kNoneLeft = 1e-6f;

}  // namespace

void DelayTriggerEvent::TriggerEvent(float time) {
    StartRoutine(TriggerEventIEnumerator(time));
}

engine::Routine DelayTriggerEvent::TriggerEventIEnumerator(float time) {
    if (!TimerText) {
        co_await engine::WaitForSeconds(time);
    } else {
        float remaining = time;
        while (std::abs(remaining) > kNoneLeft) {
            remaining = engine::MoveTowards(remaining, 0.0f, engine::Time::deltaTime());
            // The label may be destroyed during the countdown; the delay still runs out.
            if (engine::Text* label = TimerText.Get()) {
                label->gameObject().SetActive(true);
                label->text = std::to_string(std::lround(remaining));
            }
            co_await engine::NextFrame();
        }
    }
    if (engine::Text* label = TimerText.Get()) {
        label->gameObject().SetActive(false);
    }
    Events.Invoke();
}

namespace {
const bool kRegistered = engine::RegisterType<DelayTriggerEvent, engine::Behaviour>(
    "DelayTriggerEvent", [](engine::TypeBuilder<DelayTriggerEvent>& t) {
        t.Field("Events", &DelayTriggerEvent::Events)
            .Field("TimerText", &DelayTriggerEvent::TimerText);
        t.Method("TriggerEvent", &DelayTriggerEvent::TriggerEvent);
    });
}  // namespace

}  // namespace game
