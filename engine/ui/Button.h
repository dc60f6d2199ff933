#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/ui/PointerInput.h"

namespace engine {

/// A pressable widget. Its click event is the designer's persistent calls plus listeners that
/// code adds at run time. Pointers press it through PointerInput: a press that goes up where a
/// pointer would reach the button again (on it or on its pictures, with nothing come over them)
/// clicks it.
class Button final : public Behaviour, public PointerHandler {
public:
    /// How the button is drawn.
    enum class State { Normal, Pressed, Disabled };

    EventList onClick;
    bool interactable = true;
    /// A key that clicks the button while it is reachable, by what the key stands for:
    /// "Cancel" (Escape) or "Submit" (Enter); empty for none. See PointerInput::PressShortcut.
    std::string shortcut;

    /// True when a press would be taken now: the button is active and enabled, it and every
    /// canvas group above it are interactable, and the groups let touches reach it.
    bool IsReachable() const;
    /// A press from code or a tap: raises onClick when the button is reachable. Returns whether
    /// it was taken.
    bool Click();
    State CurrentState() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    bool pressed_ = false;
};

}  // namespace engine
