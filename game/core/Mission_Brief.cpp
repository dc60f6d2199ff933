/*
 * Opens the brief panel on a button press and closes it from a timed routine, setting the
 * animator's bool and the button's visibility to opposite values each time.
 */
#include "game/core/Mission_Brief.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void Mission_Brief::Start() {
    instance_ = this;
}

void Mission_Brief::Info_False() {
    Anim->SetBool("Open", true);
    Info->gameObject().SetActive(false);
    // Started on the brief and not on the button, which has just been deactivated.
    StartRoutine(Wait());
}

engine::Routine Mission_Brief::Wait() {
    co_await engine::WaitForSeconds(4.0f);
    Anim->SetBool("Open", false);
    Info->gameObject().SetActive(true);
}

namespace {

const bool kRegistered = engine::RegisterType<Mission_Brief, engine::Behaviour>(
    "Mission_Brief", [](engine::TypeBuilder<Mission_Brief>& t) {
        t.Field("MissionText", &Mission_Brief::MissionText)
            .Field("Anim", &Mission_Brief::Anim)
            .Field("Info", &Mission_Brief::Info)
            .Method("Info_False", &Mission_Brief::Info_False);
    });

}  // namespace

}  // namespace game
