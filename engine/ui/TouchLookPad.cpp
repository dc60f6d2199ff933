/*
 * Passes the movement of one held pointer to two input axes as deltas. The first pointer down owns
 * the pad until it lifts, and events from others are ignored.
 */
#include "engine/ui/TouchLookPad.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void TouchLookPad::OnPointerDown(const PointerEvent& event) {
    if (!held_) {
        held_ = true;
        pointer_ = event.pointerId;
    }
}

void TouchLookPad::OnDrag(const PointerEvent& event) {
    if (!held_ || event.pointerId != pointer_) {
        return;
    }
    // At a sensitivity of 0.1, a move of 20 pixels adds 2 to the axis. Nothing is stored here, so
    // lifting the finger needs no reset.
    InputSystem().AddDelta(horizontalAxis, event.delta.x * sensitivity, Source());
    InputSystem().AddDelta(verticalAxis, event.delta.y * sensitivity, Source());
}

void TouchLookPad::OnPointerUp(const PointerEvent& event) {
    if (held_ && event.pointerId == pointer_) {
        held_ = false;
    }
}

namespace {

const bool kRegistered =
    RegisterType<TouchLookPad, TouchControl>("TouchLookPad", [](TypeBuilder<TouchLookPad>& t) {
        t.Field("horizontalAxis", &TouchLookPad::horizontalAxis)
            .Field("verticalAxis", &TouchLookPad::verticalAxis)
            .Field("sensitivity", &TouchLookPad::sensitivity);
    });

}  // namespace

}  // namespace engine
