/*
 * Decides which widget or picture lies on top at a screen point, and ties a pointer that goes down
 * to the target found there until it goes up. PointerDown runs HitTest and stores a Capture;
 * PointerDrag, PointerUp and Cancel look it up by pointer id and tell its holder, so the position
 * no longer chooses who hears of it. PressShortcut and ControlsReachable use the same hit test,
 * accepting a widget only when a hit at its centre leads back to it. Handlers may change
 * registrations and captures while they run, so the capture list is brought up to date before a
 * handler is called.
 */
#include "engine/ui/PointerInput.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchControl.h"

namespace engine {
namespace {

/// Sibling indices from the scene root down to the object: later paths draw on top.
std::vector<int> HierarchyPath(const GameObject& object) {
    std::vector<int> path;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const std::vector<Transform*>& siblings =
            t->parent() != nullptr ? t->parent()->children() : object.scene().Roots();
        const auto it = std::find(siblings.begin(), siblings.end(), t);
        path.push_back(static_cast<int>(it - siblings.begin()));
    }
    // The walk climbs from the object, so the indices come out leaf first. Child 1 of root 2 gives
    // {1, 2}, turned here into {2, 1}, which can be compared from the root down.
    std::reverse(path.begin(), path.end());
    return path;
}

int SortingOrderOf(const GameObject& object) {
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    return canvas != nullptr ? canvas->sortingOrder : 0;
}

/// Where the object's scene stands among the loaded ones: later scenes draw on top.
std::ptrdiff_t SceneRank(const GameObject& object, const std::vector<Scene*>& scenes) {
    // A scene that is not in the list gets scenes.size(), which ranks it over every listed one.
    return std::find(scenes.begin(), scenes.end(), &object.scene()) - scenes.begin();
}

/// True when `a` is over `b` for pointers; `aOnTop` and `bOnTop` say whether each has something
/// open over the widgets after it. `scenes` are the loaded scenes in drawing order.
bool Above(const GameObject& a, bool aOnTop, const GameObject& b, bool bOnTop,
           const std::vector<Scene*>& scenes) {
    // The canvas order outweighs everything else: an open list on a canvas of order 0 stays below
    // a plain widget on one of order 1.
    const int orderA = SortingOrderOf(a);
    const int orderB = SortingOrderOf(b);
    if (orderA != orderB) {
        return orderA > orderB;
    }
    if (&a.scene() != &b.scene()) {
        return SceneRank(a, scenes) > SceneRank(b, scenes);
    }
    // Compared only within one scene and one sorting order, where something open beats any place
    // in the hierarchy.
    if (aOnTop != bOnTop) {
        return aOnTop;
    }
    const std::vector<int> pathA = HierarchyPath(a);
    const std::vector<int> pathB = HierarchyPath(b);
    // Asks whether B's path sorts before A's. A parent's path is the start of its child's and so
    // sorts first: {0, 2} lies under {0, 2, 1}, and {0, 3} lies over both. Equal paths, as for two
    // components on one object, give false.
    return std::lexicographical_compare(pathB.begin(), pathB.end(), pathA.begin(), pathA.end());
}

/// True while the graphic is drawn: it lies under a canvas, and the nearest one is enabled.
bool IsDrawn(const Graphic& graphic) {
    const Canvas* canvas = graphic.gameObject().GetComponentInParent<Canvas>();
    return canvas != nullptr && canvas->IsActiveAndEnabled();
}

bool HasArea(const RectTransform::Rect& rect) {
    return rect.max.x > rect.min.x && rect.max.y > rect.min.y;
}

}  // namespace

PointerInput::PointerInput(World& world) : world_(world) {
    // Touches on controls that became unreachable end before the frame's input is sampled, so
    // the release shows in the same frame as the change that caused it took effect.
    world.System<Input>().AddPreSample([this] { CancelUnreachable(); });
    world.System<Input>().SetDeviceGate([this] { return ControlsReachable(); });
}

bool PointerInput::TakesTouches(const Component& target) {
    if (!target.IsActiveAndEnabled()) {
        return false;
    }
    // TopmostAt looks only at blocksRaycasts. Interactability is checked here instead, so a
    // non-interactable target still covers what lies beneath it.
    const CanvasGroup::Effect effect = CanvasGroup::EffectOn(target.gameObject());
    return effect.blocksRaycasts && effect.interactable;
}

bool PointerInput::ControlsReachable() const {
    bool anyControl = false;
    for (const Ref<Component>& ref : targets_) {
        Component* target = ref.Get();
        if (target == nullptr || dynamic_cast<const TouchControl*>(target) == nullptr ||
            !target->IsActiveAndEnabled()) {
            continue;
        }
        // Noted before the reach test, so that controls which are active but all covered end in
        // false, while having no active control at all ends in true.
        anyControl = true;
        if (CanTakeUp(*target)) {
            return true;
        }
    }
    return !anyControl;
}

bool PointerInput::CanTakeUp(const Component& control) const {
    const auto* rect = control.GetComponent<RectTransform>();
    const PointerHandler* handler = HandlerOf(control);
    if (rect == nullptr || handler == nullptr || !control.IsActiveAndEnabled() ||
        !TakesTouches(control)) {
        return false;
    }
    const RectTransform::Rect area =
        handler->PointerArea(rect->ScreenRect(world_.System<Screen>().Size()));
    // For an area from (100, 40) to (180, 120) the point tested is (140, 80). The control's own
    // picture or label may be on top there, since HitTest passes a graphic's hit to the target
    // above it. An area without width or height is never hit, so it fails here.
    return HitTest((area.min + area.max) * 0.5f) == &control;
}

PointerHandler* PointerInput::HandlerOf(Component& component) {
    return dynamic_cast<PointerHandler*>(&component);
}

const PointerHandler* PointerInput::HandlerOf(const Component& component) {
    return dynamic_cast<const PointerHandler*>(&component);
}

void PointerInput::AddTarget(Component& target) {
    KORAVELLE_ASSERT(HandlerOf(target) != nullptr,
                     "a pointer target registered that does not implement PointerHandler");
    // Keeps one entry per target; a second one could have it told twice about the same press
    // elsewhere.
    if (std::find(targets_.begin(), targets_.end(), Ref<Component>(target)) == targets_.end()) {
        targets_.emplace_back(target);
    }
}

void PointerInput::RemoveTarget(Component& target) {
    const Ref<Component> ref(target);
    std::erase(targets_, ref);
    // The holder gets no OnPointerUp for these. Later drags and the up of such a pointer find no
    // capture and do nothing.
    std::erase_if(captures_, [&ref](const Capture& c) { return c.holder == ref; });
}

void PointerInput::AddGraphic(Graphic& graphic) {
    if (std::find(graphics_.begin(), graphics_.end(), Ref<Graphic>(graphic)) == graphics_.end()) {
        graphics_.emplace_back(graphic);
    }
}

void PointerInput::RemoveGraphic(Graphic& graphic) {
    std::erase(graphics_, Ref<Graphic>(graphic));
}

bool PointerInput::PressShortcut(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    const Vec2 screen = world_.System<Screen>().Size();
    const std::vector<Scene*> scenes = world_.Scenes().ScenesWithKeptObjects();
    Button* best = nullptr;
    for (const Ref<Component>& ref : targets_) {
        auto* button = dynamic_cast<Button*>(ref.Get());
        if (button == nullptr || button->shortcut != name || !button->IsReachable()) {
            continue;
        }
        // The key stands for a tap on the button: one that a tap would not reach (covered by a
        // panel, closed to nothing, or without a place on the screen) does not take it.
        const auto* rect = button->GetComponent<RectTransform>();
        if (rect == nullptr) {
            continue;
        }
        const RectTransform::Rect area = rect->ScreenRect(screen);
        if (HitTest((area.min + area.max) * 0.5f) != button) {
            continue;
        }
        // Several buttons can share a shortcut and each be reachable at its own centre. The one
        // drawn on top wins, whatever the order of registration.
        if (best == nullptr ||
            Above(button->gameObject(), false, best->gameObject(), false, scenes)) {
            best = button;
        }
    }
    if (best == nullptr) {
        return false;
    }
    bool taken = false;
    World::Guarded(best, "onClick", [&] { taken = best->Click(); });
    return taken;
}

Component* PointerInput::TopmostAt(Vec2 position) const {
    const Vec2 screen = world_.System<Screen>().Size();
    const std::vector<Scene*> scenes = world_.Scenes().ScenesWithKeptObjects();
    Component* best = nullptr;
    bool bestOnTop = false;
    // Keeps the best candidate so far, so neither list needs sorting. On a tie the earlier
    // candidate stays.
    const auto consider = [&](Component& candidate, const RectTransform::Rect& area, bool onTop) {
        // A widget closed to nothing (scaled to zero) takes nothing, not even at its one point.
        if (!HasArea(area) || !area.Contains(position) ||
            !CanvasGroup::EffectOn(candidate.gameObject()).blocksRaycasts) {
            return;
        }
        if (best == nullptr ||
            Above(candidate.gameObject(), onTop, best->gameObject(), bestOnTop, scenes)) {
            best = &candidate;
            bestOnTop = onTop;
        }
    };
    // Targets are considered before graphics, so a button wins the tie against a picture on its
    // own object.
    for (const Ref<Component>& ref : targets_) {
        Component* target = ref.Get();
        if (target == nullptr || !target->IsActiveAndEnabled()) {
            continue;
        }
        if (const auto* rect = target->GetComponent<RectTransform>()) {
            const PointerHandler* handler = HandlerOf(*target);
            consider(*target, handler->PointerArea(rect->ScreenRect(screen)), handler->IsOnTop());
        }
    }
    for (const Ref<Graphic>& ref : graphics_) {
        Graphic* graphic = ref.Get();
        // The flag is read at each hit test, so switching `raycastTarget` needs no new
        // registration.
        if (graphic == nullptr || !graphic->raycastTarget || !graphic->IsActiveAndEnabled() ||
            !IsDrawn(*graphic)) {
            continue;
        }
        if (const auto* rect = graphic->GetComponent<RectTransform>()) {
            consider(*graphic, rect->ScreenRect(screen), false);
        }
    }
    return best;
}

Component* PointerInput::TargetAbove(const Component& graphic) const {
    // Starts at the graphic's own object, so a target there comes before one on a parent. The
    // target's rectangle is not compared with the point: a label reaching outside its button still
    // presses it. Disabled targets are passed over and the search goes on upwards.
    for (const Transform* t = &graphic.gameObject().transform(); t != nullptr; t = t->parent()) {
        for (const Ref<Component>& ref : targets_) {
            Component* target = ref.Get();
            if (target != nullptr && &target->gameObject() == &t->gameObject() &&
                target->IsActiveAndEnabled()) {
                return target;
            }
        }
    }
    return nullptr;
}

Component* PointerInput::HitTest(Vec2 position) const {
    Component* hit = TopmostAt(position);
    if (hit == nullptr || HandlerOf(*hit) != nullptr) {
        return hit;
    }
    Component* target = TargetAbove(*hit);
    // Returning the graphic itself, not nullptr, shows that the point is covered, which is how
    // CanTakeUp learns that a panel lies over a control.
    return target != nullptr ? target : hit;
}

Component* PointerInput::Holder(PointerId id) const {
    for (const Capture& c : captures_) {
        if (c.id == id) {
            // The result is also nullptr when the capture remains but its holder is gone.
            return c.holder.Get();
        }
    }
    return nullptr;
}

// The result points into captures_, so it must not be used once an entry has been added or erased.
PointerInput::Capture* PointerInput::FindCapture(PointerId id) {
    auto it = std::find_if(captures_.begin(), captures_.end(),
                           [id](const Capture& c) { return c.id == id; });
    return it == captures_.end() ? nullptr : &*it;
}

void PointerInput::PointerDown(PointerId id, Vec2 position) {
    // A second down without an up means the platform lost the up: end the first one.
    if (FindCapture(id) != nullptr) {
        Cancel(id);
    }
    // Found before anything open is closed, so the pointer goes to what was on top when it landed.
    Component* target = HitTest(position);
    // Whatever is open over the others closes when a pointer goes down anywhere else.
    const std::vector<Ref<Component>> targets = targets_;
    for (const Ref<Component>& ref : targets) {
        Component* open = ref.Get();
        if (open != nullptr && open != target && HandlerOf(*open)->IsOnTop()) {
            World::Guarded(open, "OnPointerDownElsewhere",
                           [&] { HandlerOf(*open)->OnPointerDownElsewhere(); });
        }
    }
    // A graphic without a target above it swallows the pointer, as does a target that does not
    // take touches now.
    if (target == nullptr || HandlerOf(*target) == nullptr || !TakesTouches(*target)) {
        return;
    }
    // Stored before the call, so the handler already sees itself as the holder and can drop the
    // capture by unregistering. The last position starts at the press, so the first drag's delta
    // is measured from there.
    captures_.push_back({id, Ref<Component>(target), position, position});
    PointerEvent event{id, position, Vec2(0.0f), position, false};
    World::Guarded(target, "OnPointerDown", [&] { HandlerOf(*target)->OnPointerDown(event); });
}

void PointerInput::PointerDrag(PointerId id, Vec2 position) {
    Capture* capture = FindCapture(id);
    if (capture == nullptr) {
        return;
    }
    Component* holder = capture->holder.Get();
    if (holder == nullptr) {
        std::erase_if(captures_, [id](const Capture& c) { return c.id == id; });
        return;
    }
    if (!TakesTouches(*holder)) {
        Cancel(id);
        return;
    }
    // With the last position at (100, 50), a drag to (104, 47) gives a delta of (4, -3).
    PointerEvent event{id, position, position - capture->lastPosition, capture->pressPosition,
                       false};
    // Written before the call, since the handler may change captures_ and leave `capture` pointing
    // at nothing valid.
    capture->lastPosition = position;
    World::Guarded(holder, "OnDrag", [&] { HandlerOf(*holder)->OnDrag(event); });
}

void PointerInput::PointerUp(PointerId id, Vec2 position) {
    Capture* capture = FindCapture(id);
    if (capture == nullptr) {
        return;
    }
    // Copied because the entry is erased before the handler runs; during OnPointerUp the pointer
    // already counts as free.
    const Capture ended = *capture;
    std::erase_if(captures_, [id](const Capture& c) { return c.id == id; });
    Component* holder = ended.holder.Get();
    if (holder == nullptr) {
        return;
    }
    // A real release is also marked cancelled when the holder has stopped taking touches by then,
    // before any drag or frame start noticed it.
    PointerEvent event{id, position, position - ended.lastPosition, ended.pressPosition,
                       !TakesTouches(*holder)};
    World::Guarded(holder, "OnPointerUp", [&] { HandlerOf(*holder)->OnPointerUp(event); });
}

void PointerInput::Cancel(PointerId id) {
    Capture* capture = FindCapture(id);
    const Capture ended = *capture;
    std::erase_if(captures_, [id](const Capture& c) { return c.id == id; });
    if (Component* holder = ended.holder.Get()) {
        // No new position comes with a cancel, so the event repeats the last known one with no
        // movement.
        PointerEvent event{id, ended.lastPosition, Vec2(0.0f), ended.pressPosition, true};
        World::Guarded(holder, "OnPointerUp", [&] { HandlerOf(*holder)->OnPointerUp(event); });
    }
}

void PointerInput::CancelUnreachable() {
    // Ids are collected first, because Cancel erases from captures_ and would break a loop running
    // over it.
    std::vector<PointerId> ended;
    for (const Capture& c : captures_) {
        const Component* holder = c.holder.Get();
        if (holder == nullptr || !TakesTouches(*holder)) {
            ended.push_back(c.id);
        }
    }
    for (PointerId id : ended) {
        // A handler called for an earlier id may have removed this capture already, for instance
        // by unregistering its holder.
        if (FindCapture(id) != nullptr) {
            Cancel(id);
        }
    }
}

}  // namespace engine
