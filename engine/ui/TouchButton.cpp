/*
 * Presses the named input button when the list of held pointers stops being empty, and releases it
 * when the last pointer leaves.
 */
#include "engine/ui/TouchButton.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

void TouchButton::OnPointerDown(const PointerEvent& event) {
    if (pointers_.empty()) {
        InputSystem().Press(buttonName, Source());
    }
    pointers_.push_back(event.pointerId);
}

void TouchButton::OnPointerUp(const PointerEvent& event) {
    // An up event for a pointer not in the list erases nothing, so it sends no release.
    if (std::erase(pointers_, event.pointerId) > 0 && pointers_.empty()) {
        InputSystem().Release(buttonName, Source());
    }
}

namespace {

const bool kRegistered = RegisterType<TouchButton, TouchControl>(
    "TouchButton",
    [](TypeBuilder<TouchButton>& t) { t.Field("buttonName", &TouchButton::buttonName); });

}  // namespace

}  // namespace engine
