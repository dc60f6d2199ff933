#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"

namespace engine {

/// A pressable widget. Its click event is the designer's persistent calls plus listeners that
/// code adds at run time.
class Button final : public Behaviour {
public:
    EventList onClick;
    bool interactable = true;

    /// True when a press would be taken now: the button is active and enabled, it and every
    /// canvas group above it are interactable, and the groups let touches reach it.
    bool IsReachable() const;
    /// A press from a pointer or a tap: raises onClick when the button is reachable. Returns
    /// whether it was taken.
    bool Click();
};

}  // namespace engine
