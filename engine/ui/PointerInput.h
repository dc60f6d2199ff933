#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Component;
class Graphic;

/// Identifies one pointer while it is down: a finger, or the mouse. The platform layer chooses
/// the ids; an id may be reused once its pointer has gone up.
using PointerId = int;

/// What a widget is told about a pointer.
struct PointerEvent {
    PointerId pointerId = 0;
    /// Pixels from the bottom-left corner of the screen.
    Vec2 position{0.0f};
    /// Movement since this pointer's previous event, in pixels.
    Vec2 delta{0.0f};
    /// Where the pointer went down.
    Vec2 pressPosition{0.0f};
    /// OnPointerUp only: the widget stopped taking touches (its canvas group let touches through
    /// or became non-interactable) while the pointer was still down.
    bool cancelled = false;
};

/// A widget that takes pointers. Implement it on a component with a RectTransform and register
/// the component with PointerInput::AddTarget while it is enabled.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// The pointer went down inside the widget's rectangle; the widget holds it until it goes up.
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    /// A held pointer moved (inside the rectangle or not).
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    /// A held pointer went up, or was taken away (event.cancelled).
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    /// Where pointers reach the widget, given its own rectangle on screen: the rectangle itself
    /// unless the widget has something open beyond it (a drop-down's list).
    virtual RectTransform::Rect PointerArea(const RectTransform::Rect& own) const { return own; }
    /// True while the widget shows something over the widgets after it (an open list): within
    /// its pointer area it is then hit before them.
    virtual bool IsOnTop() const { return false; }
    /// While IsOnTop: a pointer went down outside the widget's pointer area (or was taken by
    /// something else), as when a tap beside an open list should close it.
    virtual void OnPointerDownElsewhere() {}
};

/// Routes pointer events of one world to the widgets under them.
///
/// The platform layer (or a test, or the bot) calls PointerDown, PointerDrag and PointerUp
/// between frames, with positions in pixels from the bottom-left corner. A pointer that goes
/// down is hit-tested against every registered target (a PointerHandler, by its PointerArea)
/// and every enabled Graphic with `raycastTarget` on that is drawn (it lies under an enabled
/// Canvas), by their ScreenRects on the world's Screen size. The topmost of them whose
/// rectangle contains the point takes the pointer, whatever its kind, and nothing under it sees
/// it. A graphic hands the pointer to the nearest target on its object or above it (a button's
/// picture or label presses the button); with none it swallows the pointer.
///
/// Topmost means the higher Canvas sortingOrder, then the later scene, then a widget with
/// something open over the others (IsOnTop), then the later object in the hierarchy (a child
/// over its parent, a later sibling over an earlier one), as the HUD is drawn. Anything under a
/// canvas group that lets touches through is skipped, as if it were not there, whatever the
/// group's opacity; a target under a non-interactable group swallows the pointer without being
/// told.
///
/// The target that took a pointer gets its drags and its up, wherever the pointer goes. When it
/// stops taking touches while the pointer is down (a group above it lets touches through or
/// turns non-interactable, or it is deactivated), it is sent a cancelled OnPointerUp at the
/// next drag of that pointer or at the start of the next frame, whichever comes first; a
/// disabled or destroyed target is dropped without a call.
class PointerInput final : public WorldSystem {
public:
    explicit PointerInput(World& world);

    void PointerDown(PointerId id, Vec2 position);
    void PointerDrag(PointerId id, Vec2 position);
    void PointerUp(PointerId id, Vec2 position);

    /// A key standing for a button was pressed ("Cancel" for Escape, "Submit" for Enter): the
    /// topmost reachable Button whose shortcut is `name` and that a tap at its centre would
    /// reach is clicked, and no other. So the front panel's button takes the key, and a button
    /// that is covered, closed to nothing (scaled to zero) or under a cover does not. Returns
    /// whether a button took it.
    bool PressShortcut(std::string_view name);

    /// What a pointer going down at `position` would reach: the target that would take it, the
    /// graphic that would swallow it, or nullptr when it reaches nothing.
    Component* HitTest(Vec2 position) const;
    /// The target holding the pointer, or nullptr.
    Component* Holder(PointerId id) const;

    /// Makes `target` (a component that implements PointerHandler) reachable by pointers.
    void AddTarget(Component& target);
    /// Removes the target and drops the pointers it holds, without calling it.
    void RemoveTarget(Component& target);
    /// Makes an enabled graphic stop pointers (while its `raycastTarget` is on); Graphic does
    /// this itself.
    void AddGraphic(Graphic& graphic);
    void RemoveGraphic(Graphic& graphic);

    /// True while a pointer would reach `target` and be handled: it is active and enabled, and
    /// every canvas group above it blocks touches and is interactable.
    static bool TakesTouches(const Component& target);
    /// True while a finger could take up an on-screen control (a TouchControl): one takes
    /// touches and a tap at its centre reaches it. Also true while none is active, when nothing
    /// on the screen stands for the keys. It is the world's Input device gate: keys, a gamepad
    /// and the mouse's look feed the game only while it holds, so a panel over the controls or
    /// the HUD's focus stops them as it stops fingers.
    bool ControlsReachable() const;
    /// True while a finger could take up `control`: it takes touches and a tap at the centre of
    /// its pointer area reaches it, with nothing lying over it.
    bool CanTakeUp(const Component& control) const;

private:
    struct Capture {
        PointerId id;
        Ref<Component> holder;
        Vec2 pressPosition;
        Vec2 lastPosition;
    };

    /// The topmost target or graphic whose rectangle contains `position`, or nullptr.
    Component* TopmostAt(Vec2 position) const;
    /// The registered target on the graphic's object or nearest above it, or nullptr.
    Component* TargetAbove(const Component& graphic) const;
    Capture* FindCapture(PointerId id);
    /// Sends the holder a cancelled up and drops the capture.
    void Cancel(PointerId id);
    void CancelUnreachable();
    static PointerHandler* HandlerOf(Component& component);
    static const PointerHandler* HandlerOf(const Component& component);

    World& world_;
    std::vector<Ref<Component>> targets_;
    std::vector<Ref<Graphic>> graphics_;
    std::vector<Capture> captures_;
};

}  // namespace engine
