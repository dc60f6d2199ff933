#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsReachable() const {
    if (!IsActiveAndEnabled() || !interactable) {
        return false;
    }
    const CanvasGroup::Effect effect = CanvasGroup::EffectOn(gameObject());
    return effect.interactable && effect.blocksRaycasts;
}

bool Button::Click() {
    if (!IsReachable()) {
        return false;
    }
    onClick.Invoke();
    return true;
}

Button::State Button::CurrentState() const {
    if (!interactable || !CanvasGroup::EffectOn(gameObject()).interactable) {
        return State::Disabled;
    }
    return pressed_ ? State::Pressed : State::Normal;
}

void Button::OnEnable() {
    gameObject().scene().World().System<PointerInput>().AddTarget(*this);
}

void Button::OnDisable() {
    pressed_ = false;
    if (auto* pointers = gameObject().scene().World().FindSystem<PointerInput>()) {
        pointers->RemoveTarget(*this);
    }
}

void Button::OnPointerDown(const PointerEvent& /*event*/) {
    pressed_ = interactable;
}

void Button::OnPointerUp(const PointerEvent& event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (!wasPressed || event.cancelled) {
        return;
    }
    // A press counts only when it is let go where a tap would reach the button: over it or its
    // pictures, and not over something that has come over it meanwhile.
    if (gameObject().scene().World().System<PointerInput>().HitTest(event.position) == this) {
        Click();
    }
}

namespace {

const bool kRegistered = RegisterType<Button, Behaviour>("Button", [](TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable)
        .Field("shortcut", &Button::shortcut);
});

}  // namespace

}  // namespace engine
