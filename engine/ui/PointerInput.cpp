/*
 * Sends a pointer press to the topmost widget under it and keeps the two together until release.
 * HitTest picks the winner from targets_, PointerDown records it in captures_, and PointerDrag and
 * PointerUp find the holder by pointer id, wherever the pointer has moved. A capture whose holder
 * stops taking touches ends through Cancel, from a drag or before input is sampled. Handlers run
 * in the middle of these methods and may change both lists, so state is copied or updated before
 * they are called.
 */
#include "engine/ui/PointerInput.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

/// Sibling indices from the scene root down to the object: later paths draw on top.
std::vector<int> HierarchyPath(const GameObject& object) {
    // Collected from the object up to its root, then reversed: the third child of the second root
    // gives {1, 2}.
    std::vector<int> path;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const std::vector<Transform*>& siblings =
            t->parent() != nullptr ? t->parent()->children() : object.scene().roots();
        const auto it = std::find(siblings.begin(), siblings.end(), t);
        path.push_back(static_cast<int>(it - siblings.begin()));
    }
    std::reverse(path.begin(), path.end());
    return path;
}

int SortingOrderOf(const GameObject& object) {
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    return canvas != nullptr ? canvas->sortingOrder : 0;
}

/// True when `a` draws over `b`. Objects of different scenes fall back to `laterScene`.
bool DrawsAbove(const GameObject& a, const GameObject& b, bool laterScene) {
    const int orderA = SortingOrderOf(a);
    const int orderB = SortingOrderOf(b);
    if (orderA != orderB) {
        return orderA > orderB;
    }
    if (&a.scene() != &b.scene()) {
        return laterScene;
    }
    const std::vector<int> pathA = HierarchyPath(a);
    const std::vector<int> pathB = HierarchyPath(b);
    // A path that is a prefix of another compares lower, so a child {0, 2, 1} draws above its
    // parent {0, 2}, and a later sibling {0, 3} above both.
    return std::lexicographical_compare(pathB.begin(), pathB.end(), pathA.begin(), pathA.end());
}

}  // namespace

PointerInput::PointerInput(World& world) : world_(world) {
    // Touches on controls that became unreachable end before the frame's input is sampled, so
    // the release shows in the same frame as the change that caused it took effect.
    world.System<Input>().AddPreSample([this] { CancelUnreachable(); });
}

bool PointerInput::TakesTouches(const Component& target) {
    if (!target.IsActiveAndEnabled()) {
        return false;
    }
    // Both flags count here, while HitTest asks only for blocksRaycasts: a non-interactable widget
    // is still hit, but PointerDown gives it no capture.
    const CanvasGroup::Effect effect = CanvasGroup::EffectOn(target.gameObject());
    return effect.blocksRaycasts && effect.interactable;
}

PointerHandler* PointerInput::HandlerOf(Component& component) {
    return dynamic_cast<PointerHandler*>(&component);
}

const PointerHandler* PointerInput::HandlerOf(const Component& component) {
    return dynamic_cast<const PointerHandler*>(&component);
}

void PointerInput::AddTarget(Component& target) {
    assert(HandlerOf(target) != nullptr && "a pointer target must implement PointerHandler");
    // A repeated add keeps the target's first place in the list, which decides ties between
    // scenes.
    if (std::find(targets_.begin(), targets_.end(), Ref<Component>(target)) == targets_.end()) {
        targets_.emplace_back(target);
    }
}

void PointerInput::RemoveTarget(Component& target) {
    const Ref<Component> ref(target);
    std::erase(targets_, ref);
    std::erase_if(captures_, [&ref](const Capture& c) { return c.holder == ref; });
}

bool PointerInput::PressShortcut(std::string_view name) {
    // An empty name would otherwise match buttons whose shortcut is empty.
    if (name.empty()) {
        return false;
    }
    Button* best = nullptr;
    for (const Ref<Component>& ref : targets_) {
        auto* button = dynamic_cast<Button*>(ref.Get());
        if (button == nullptr || button->shortcut != name || !button->IsReachable()) {
            continue;
        }
        if (best == nullptr || DrawsAbove(button->gameObject(), best->gameObject(), true)) {
            best = button;
        }
    }
    if (best == nullptr) {
        return false;
    }
    // Click decides the result: if the topmost button refuses, the search does not go on to one
    // beneath it.
    bool taken = false;
    World::Guarded(best, "onClick", [&] { taken = best->Click(); });
    return taken;
}

Component* PointerInput::HitTest(Vec2 position) const {
    const Vec2 screen = world_.System<Screen>().Size();
    Component* best = nullptr;
    for (const Ref<Component>& ref : targets_) {
        Component* target = ref.Get();
        if (target == nullptr || !target->IsActiveAndEnabled()) {
            continue;
        }
        const auto* rect = target->GetComponent<RectTransform>();
        const PointerHandler* handler = HandlerOf(*target);
        if (rect == nullptr || !handler->PointerArea(rect->ScreenRect(screen)).Contains(position) ||
            !CanvasGroup::EffectOn(target->gameObject()).blocksRaycasts) {
            continue;
        }
        // Targets are visited in registration order, so among scenes the later one wins; a
        // widget with something open over the others wins over those that have not.
        const bool onTop = handler->IsOnTop();
        const bool bestOnTop = best != nullptr && HandlerOf(*best)->IsOnTop();
        // Being on top outranks drawing order: an open list at sortingOrder 0 beats a closed
        // widget at 5. DrawsAbove decides only when both are on top or neither is.
        if (best == nullptr || (onTop && !bestOnTop) ||
            (onTop == bestOnTop && DrawsAbove(target->gameObject(), best->gameObject(), true))) {
            best = target;
        }
    }
    return best;
}

Component* PointerInput::Holder(PointerId id) const {
    for (const Capture& c : captures_) {
        if (c.id == id) {
            return c.holder.Get();
        }
    }
    return nullptr;
}

// The result points into captures_, so adding or erasing a capture invalidates it.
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
    // Runs while open widgets are still open, since closing them first could change the areas it
    // tests.
    Component* target = HitTest(position);
    // Whatever is open over the others closes when a pointer goes down anywhere else.
    const std::vector<Ref<Component>> targets = targets_;
    // Walking the copy keeps the loop valid when a handler adds or removes targets.
    for (const Ref<Component>& ref : targets) {
        Component* open = ref.Get();
        if (open != nullptr && open != target && HandlerOf(*open)->IsOnTop()) {
            World::Guarded(open, "OnPointerDownElsewhere",
                           [&] { HandlerOf(*open)->OnPointerDownElsewhere(); });
        }
    }
    if (target == nullptr || !TakesTouches(*target)) {
        return;
    }
    // Recorded before the call, so the handler already finds its widget as Holder. Both positions
    // start at the press, so the first drag's delta counts from there.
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
    PointerEvent event{id, position, position - capture->lastPosition, capture->pressPosition,
                       false};
    // Updated before the handler runs, as the handler may change captures_ and leave `capture`
    // dangling. With a press at x 100 and drags to 110 and 125, the deltas are 10 and 15.
    capture->lastPosition = position;
    World::Guarded(holder, "OnDrag", [&] { HandlerOf(*holder)->OnDrag(event); });
}

void PointerInput::PointerUp(PointerId id, Vec2 position) {
    Capture* capture = FindCapture(id);
    if (capture == nullptr) {
        return;
    }
    // Copied because the erase below invalidates `capture`. With the entry gone first, the handler
    // no longer finds this pointer held.
    const Capture ended = *capture;
    std::erase_if(captures_, [id](const Capture& c) { return c.id == id; });
    Component* holder = ended.holder.Get();
    if (holder == nullptr) {
        return;
    }
    PointerEvent event{id, position, position - ended.lastPosition, ended.pressPosition,
                       !TakesTouches(*holder)};
    World::Guarded(holder, "OnPointerUp", [&] { HandlerOf(*holder)->OnPointerUp(event); });
}

// The id must have a capture; callers check with FindCapture first. There is no new position to
// report, so the event repeats the last one with a zero delta.
void PointerInput::Cancel(PointerId id) {
    Capture* capture = FindCapture(id);
    const Capture ended = *capture;
    std::erase_if(captures_, [id](const Capture& c) { return c.id == id; });
    if (Component* holder = ended.holder.Get()) {
        PointerEvent event{id, ended.lastPosition, Vec2(0.0f), ended.pressPosition, true};
        World::Guarded(holder, "OnPointerUp", [&] { HandlerOf(*holder)->OnPointerUp(event); });
    }
}

void PointerInput::CancelUnreachable() {
    // Ids are gathered first because Cancel erases from captures_, which would break a loop over
    // it.
    std::vector<PointerId> ended;
    for (const Capture& c : captures_) {
        const Component* holder = c.holder.Get();
        if (holder == nullptr || !TakesTouches(*holder)) {
            ended.push_back(c.id);
        }
    }
    for (PointerId id : ended) {
        // A handler called for an earlier id may already have dropped this one.
        if (FindCapture(id) != nullptr) {
            Cancel(id);
        }
    }
}

}  // namespace engine
