/*
 * Ties a touch control to its world's systems: enabling it gets an input source and registers it
 * as a pointer target, and disabling it undoes the registration and clears what that source fed.
 * Derived controls feed input through the shared source.
 */
#include "engine/ui/TouchControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Screen.h"

namespace engine {

Input& TouchControl::InputSystem() const {
    return gameObject().scene().World().System<Input>();
}

void TouchControl::OnEnable() {
    World& world = gameObject().scene().World();
    // kCodeSource marks a control without a source yet; one obtained here is kept for later
    // enables.
    if (source_ == Input::kCodeSource) {
        source_ = world.System<Input>().NewSource();
    }
    world.System<PointerInput>().AddTarget(*this);
}

void TouchControl::OnDisable() {
    // The world may be shutting down: reach only systems that exist, never make one now.
    World& world = gameObject().scene().World();
    if (auto* pointers = world.FindSystem<PointerInput>()) {
        pointers->RemoveTarget(*this);
    }
    if (auto* in = world.FindSystem<Input>()) {
        in->ClearSource(source_);
    }
    Forget();
}

RectTransform::Rect TouchControl::ScreenRect() const {
    const auto* rect = GetComponent<RectTransform>();
    if (rect == nullptr) {
        return {};
    }
    return rect->ScreenRect(gameObject().scene().World().System<Screen>().Size());
}

namespace {

const bool kRegistered = RegisterType<TouchControl, Behaviour>("TouchControl");

}  // namespace

}  // namespace engine
