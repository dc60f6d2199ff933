#pragma once

#include "engine/ui/DragTarget.h"
#include "engine/ui/Image.h"

namespace game {

/// Lets the player drag an on-screen picture with a finger. A move that would take any corner
/// of the picture off the screen is undone, and the next move is measured from where the
/// finger is now, so the picture does not jump when the finger comes back.
class MouseDragBehaviour final : public engine::DragTarget {
public:
    /// Optional: a hint picture hidden as soon as the player drags.
    engine::Ref<engine::Image> TutorialImage;

    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnDragMove(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;

private:
    /// Whether all four corners of the picture lie on the screen.
    bool IsInsideScreen() const;
    /// The shortest move in pixels that brings the picture onto the screen (as far as it fits).
    engine::Vec2 PullOnScreen() const;
    engine::Vec2 ScreenSize() const;

    engine::Vec2 lastMousePosition{0.0f};
};

}  // namespace game
