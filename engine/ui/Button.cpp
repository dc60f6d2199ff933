#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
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

}  // namespace engine
