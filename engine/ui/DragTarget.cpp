/*
 * Turns raw pointer events into begin, move and end calls, with dragging_ marking whether a begin
 * is still open.
 */
#include "engine/ui/DragTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

void DragTarget::OnEnable() {
    gameObject().scene().World().System<PointerInput>().AddTarget(*this);
}

void DragTarget::OnDisable() {
    if (auto* pointers = gameObject().scene().World().FindSystem<PointerInput>()) {
        pointers->RemoveTarget(*this);
    }
    // A drag cut short here gets no OnEndDrag.
    dragging_ = false;
}

void DragTarget::OnPointerDown(const PointerEvent& /*event*/) {
    dragging_ = false;
}

void DragTarget::OnDrag(const PointerEvent& event) {
    if (!dragging_) {
        // Set first, so IsDragging() is already true inside OnBeginDrag.
        dragging_ = true;
        OnBeginDrag(event);
    }
    OnDragMove(event);
}

void DragTarget::OnPointerUp(const PointerEvent& event) {
    if (dragging_) {
        dragging_ = false;
        OnEndDrag(event);
    }
}

}  // namespace engine
