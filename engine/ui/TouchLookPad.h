#pragma once

#include <string>

#include "engine/ui/TouchControl.h"

namespace engine {

/// An on-screen area that turns finger movement into look input: the pixels a held finger moves,
/// times `sensitivity`, are added to the look axes for the next frame only, so a finger that
/// rests (or lifts) reads 0 from the frame after. Rightwards and upwards are positive. One
/// finger at a time drives it.
class TouchLookPad final : public TouchControl {
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    /// Axis units per pixel of movement.
    float sensitivity = 0.1f;

    bool IsHeld() const { return held_; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    void Forget() override { held_ = false; }

    bool held_ = false;
    PointerId pointer_ = 0;
};

}  // namespace engine
