/*
 * Moves a picture along with the pointer: each drag event shifts it by the distance from the
 * previous event's position, which is kept between events. OnBeginDrag has to set that position
 * first, or the first move would be measured from where an earlier drag ended. A move is kept only
 * when all four corners stay on the screen, and a picture that is outside even without the move is
 * pulled back.
 */
#include "game/props/MouseDragBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

namespace game {

void MouseDragBehaviour::OnBeginDrag(const engine::PointerEvent& event) {
    engine::Log::Info("Begin Drag");
    lastMousePosition = event.position;
}

void MouseDragBehaviour::OnDragMove(const engine::PointerEvent& event) {
    if (engine::Image* hint = TutorialImage.Get()) {
        hint->gameObject().SetActive(false);
    }
    auto* rect = GetComponent<engine::RectTransform>();
    if (rect != nullptr) {
        const engine::Vec2 delta = event.position - lastMousePosition;
        // The picture moves by delta pixels on the screen; its layout position is in the
        // parent's units, which the parents' scales stretch.
        engine::Vec2 parentScale(1.0f);
        if (const engine::Transform* parent = transform().parent()) {
            if (const auto* parentRect =
                    parent->gameObject().GetComponent<engine::RectTransform>()) {
                parentScale = parentRect->ScreenScale();
            }
        }
        // A parent scale of 0 on either axis would mean dividing by zero, so such a move is
        // skipped. Otherwise 30 pixels under a scale of 2 become 15 layout units.
        if (parentScale.x != 0.0f && parentScale.y != 0.0f) {
            const engine::Vec2 before = rect->anchoredPosition;
            rect->anchoredPosition += delta / parentScale;
            // The move is undone as a whole: a diagonal one that crosses a single edge is dropped
            // on both axes.
            if (!IsInsideScreen()) {
                rect->anchoredPosition = before;
            }
            if (!IsInsideScreen()) {
                // The window has shrunk under the picture since it was placed.
                rect->anchoredPosition += PullOnScreen() / parentScale;
            }
        }
    }
    lastMousePosition = event.position;
}

void MouseDragBehaviour::OnEndDrag(const engine::PointerEvent& /*event*/) {
    engine::Log::Info("End Drag");
}

engine::Vec2 MouseDragBehaviour::ScreenSize() const {
    return gameObject().scene().World().System<engine::Screen>().Size();
}

engine::Vec2 MouseDragBehaviour::PullOnScreen() const {
    const engine::Vec2 screen = ScreenSize();
    const engine::RectTransform::Rect r = GetComponent<engine::RectTransform>()->ScreenRect(screen);
    engine::Vec2 shift(0.0f);
    // On a screen 100 wide, a picture from 90 to 110 is over by 110 - 99 = 11, so it shifts by -11
    // and ends at 99.
    for (int axis = 0; axis < 2; ++axis) {
        // The far edge must stay below the screen's size: the last whole pixel is size - 1.
        const float over = r.max[axis] - (screen[axis] - 1.0f);
        if (over > 0.0f) {
            shift[axis] = -over;
        }
        // Tested second, so the near edge wins when the picture is larger than the screen. From
        // -10 to 120 on a width of 100, the far edge asks for -21, which would put the near edge
        // at -31; the shift becomes 10 and the picture starts at 0.
        if (r.min[axis] + shift[axis] < 0.0f) {
            shift[axis] = -r.min[axis];
        }
    }
    return shift;
}

bool MouseDragBehaviour::IsInsideScreen() const {
    const engine::Vec2 screen = ScreenSize();
    const engine::RectTransform::Rect r = GetComponent<engine::RectTransform>()->ScreenRect(screen);
    const engine::Vec2 corners[] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    for (const engine::Vec2 corner : corners) {
        // A corner exactly at the screen's size is already outside, which is why PullOnScreen aims
        // one pixel lower.
        if (corner.x < 0.0f || corner.x >= screen.x || corner.y < 0.0f || corner.y >= screen.y) {
            return false;
        }
    }
    return true;
}

namespace {
const bool kRegistered = engine::RegisterType<MouseDragBehaviour, engine::Behaviour>(
    "MouseDragBehaviour", [](engine::TypeBuilder<MouseDragBehaviour>& t) {
        t.Field("TutorialImage", &MouseDragBehaviour::TutorialImage);
    });
}  // namespace

}  // namespace game
