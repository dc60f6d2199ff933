/*
 * Enabling and disabling run the same steps with opposite flags: the cameras, the other
 * characters, the skip button and the manager's cutscene mode. The event lists come last, so start
 * listeners find the mode already on and end listeners find it already undone.
 */
#include "game/guidance/TimelineEvents.h"

#include "engine/core/TypeRegistry.h"
#include "game/guidance/TimelineHandler.h"
#include "game/guidance/TimelineManager.h"

namespace game {

void TimelineEvents::OnEnable() {
    Bracket(true);
}

void TimelineEvents::OnDisable() {
    Bracket(false);
}

void TimelineEvents::Bracket(bool start) {
    if (engine::GameObject* cameras = Cameras.Get()) {
        cameras->SetActive(start);
    }
    for (const engine::Ref<TimelineHandler>& character : OtherCharacters) {
        // Empty entries are passed over, so one missing character does not stop the rest.
        if (TimelineHandler* handler = character.Get()) {
            handler->IsTimeLine(start);
        }
    }
    // While the scene is taken down the manager may have gone before this object.
    if (TimelineManager* manager = TimelineManager::Instance()) {
        // The end hides the button even for a skippable cutscene, because `start` is false then.
        manager->SkipButtonHandler(start && SkipAble);
        manager->isTimeLine(start);
    }
    (start ? OnTimelineStart : OnTimelineEnd).Invoke();
}

namespace {

const bool kRegistered = engine::RegisterType<TimelineEvents, engine::Behaviour>(
    "TimelineEvents", [](engine::TypeBuilder<TimelineEvents>& t) {
        t.Field("SkipAble", &TimelineEvents::SkipAble)
            .Field("Cameras", &TimelineEvents::Cameras)
            .Field("OtherCharacters", &TimelineEvents::OtherCharacters)
            .Field("OnTimelineStart", &TimelineEvents::OnTimelineStart)
            .Field("OnTimelineEnd", &TimelineEvents::OnTimelineEnd);
    });

}  // namespace

}  // namespace game
