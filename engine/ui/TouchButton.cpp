/*
 * Holds one named input button for as long as the list of touching pointers is non-empty, so extra
 * fingers change nothing.
 */
#include "engine/ui/TouchButton.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

void TouchButton::OnPointerDown(const PointerEvent& event) {
    if (pointers_.empty()) {
        input().Press(buttonName, source());
    }
    pointers_.push_back(event.pointerId);
}

void TouchButton::OnPointerUp(const PointerEvent& event) {
    // An unknown pointer erases nothing, so its lift cannot release the button.
    if (std::erase(pointers_, event.pointerId) > 0 && pointers_.empty()) {
        input().Release(buttonName, source());
    }
}

namespace {

const bool kRegistered = RegisterType<TouchButton, TouchControl>(
    "TouchButton",
    [](TypeBuilder<TouchButton>& t) { t.Field("buttonName", &TouchButton::buttonName); });

}  // namespace

}  // namespace engine
