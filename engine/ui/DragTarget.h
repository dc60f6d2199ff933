#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerInput.h"

namespace engine {

/// Base of widgets and props that are dragged with a pointer. A pointer that goes down on it
/// and then moves begins a drag; every move after that is a drag; letting go ends it. Positions
/// are in pixels from the bottom-left corner of the screen. Register as for other pointer
/// targets: this base does it while the component is enabled.
class DragTarget : public Behaviour, public PointerHandler {
public:
    virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
    virtual void OnDragMove(const PointerEvent& /*event*/) {}
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}

    bool IsDragging() const { return dragging_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    bool dragging_ = false;
};

}  // namespace engine
