/*
 * Forwards a call from an event list to another button's click listeners, by invoking onClick
 * directly; Button must be set.
 */
#include "game/guidance/ButtonInvoker.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void ButtonInvoker::OnClickInvokeButtton() {
    Button->onClick.Invoke();
}

namespace {
const bool kRegistered = engine::RegisterType<ButtonInvoker, engine::Behaviour>(
    "ButtonInvoker", [](engine::TypeBuilder<ButtonInvoker>& t) {
        t.Field("Button", &ButtonInvoker::Button);
        t.Method("OnClickInvokeButtton", &ButtonInvoker::OnClickInvokeButtton);
    });
}  // namespace

}  // namespace game
