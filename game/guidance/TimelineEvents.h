#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/core/GameObject.h"

namespace game {

class TimelineHandler;

/// On a cutscene's object: switching the object on starts the cutscene mode, switching it off
/// (the cutscene's own end, an event list, the scene going away) ends it and undoes everything.
class TimelineEvents final : public engine::Behaviour {
public:
    /// Whether the skip button is offered.
    bool SkipAble = false;
    /// The cutscene's cameras; active only during the cutscene.
    engine::Ref<engine::GameObject> Cameras;
    /// Non-player humanoids the cutscene animates.
    std::vector<engine::Ref<TimelineHandler>> OtherCharacters;
    engine::EventList OnTimelineStart;
    engine::EventList OnTimelineEnd;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Bracket(bool start);
};

}  // namespace game
