#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"

namespace game {

/// Raises a list at each step of its own life: created (once, when its object first becomes
/// active), enabled and disabled (at every switch of it or its object), started (once, before
/// its first frame).
class EventTriggers final : public engine::Behaviour {
public:
    engine::EventList OnAwakeEvent;
    engine::EventList OnEnableEvent;
    engine::EventList OnStartEvent;
    engine::EventList OnDisableEvents;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
};

}  // namespace game
