/*
 * Steers two input axes from the one pointer that went down first. Down, drag and up events all
 * end in the same feeding step, which stores the deflection and sends it to the input.
 */
#include "engine/ui/TouchJoystick.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void TouchJoystick::OnPointerDown(const PointerEvent& event) {
    if (held_) {
        return;
    }
    held_ = true;
    pointer_ = event.pointerId;
    // Deflects at once from where the finger lands, without waiting for a move.
    OnDrag(event);
}

void TouchJoystick::OnDrag(const PointerEvent& event) {
    if (!held_ || event.pointerId != pointer_) {
        return;
    }
    const RectTransform::Rect rect = ScreenRect();
    // The lower bound avoids dividing by zero when the rectangle is empty.
    const Vec2 halfSize = glm::max((rect.max - rect.min) * 0.5f, Vec2(1e-3f));
    // With x from 100 to 300, a finger at 250 gives (250 - 200) / 100 = 0.5.
    const Vec2 offset = (event.position - (rect.min + rect.max) * 0.5f) / halfSize;
    Feed(glm::clamp(offset, Vec2(-1.0f), Vec2(1.0f)));
}

void TouchJoystick::OnPointerUp(const PointerEvent& event) {
    if (!held_ || event.pointerId != pointer_) {
        return;
    }
    held_ = false;
    Feed(Vec2(0.0f));
}

void TouchJoystick::Feed(Vec2 value) {
    value_ = value;
    InputSystem().SetRaw(horizontalAxis, value.x, Source());
    InputSystem().SetRaw(verticalAxis, value.y, Source());
}

void TouchJoystick::Forget() {
    held_ = false;
    value_ = Vec2(0.0f);
}

namespace {

const bool kRegistered =
    RegisterType<TouchJoystick, TouchControl>("TouchJoystick", [](TypeBuilder<TouchJoystick>& t) {
        t.Field("horizontalAxis", &TouchJoystick::horizontalAxis)
            .Field("verticalAxis", &TouchJoystick::verticalAxis);
    });

}  // namespace

}  // namespace engine
