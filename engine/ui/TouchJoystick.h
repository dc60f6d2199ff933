#pragma once

#include <string>

#include "engine/ui/TouchControl.h"

namespace engine {

/// An on-screen stick. A finger held on it deflects the stick by its offset from the centre of
/// the control's rectangle: half the rectangle's width (height) is full deflection, so a finger
/// anywhere inside the rectangle gives each axis a value in [-1, 1], and outside it the values
/// stay at the edge. Released, both axes read 0. One finger at a time steers it.
class TouchJoystick final : public TouchControl {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    /// The deflection fed now, each component in [-1, 1].
    Vec2 Value() const { return value_; }
    bool IsHeld() const { return held_; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    void Forget() override;
    void Feed(Vec2 value);

    bool held_ = false;
    PointerId pointer_ = 0;
    Vec2 value_{0.0f};
};

}  // namespace engine
