/*
 * Connects a trigger volume and two designer calls to the rider model. The calls switch objects on
 * or off at once and leave the animator to routines that resume after kWait seconds, so each call
 * returns well before its animator bool is set.
 */
#include "game/vehicles/Car_Controller.h"

#include "engine/animation/Animator.h"
#include "engine/core/TypeRegistry.h"

namespace game {

engine::Ref<Car_Controller> Car_Controller::instance;

void Car_Controller::Start() {
    instance = engine::Ref<Car_Controller>(this);
}

void Car_Controller::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player")) {
        Enter->SetActive(true);
    }
}

void Car_Controller::OnEnter() {
    partical->SetActive(false);
    StartRoutine(OnEnter_Wait());
    Enter->SetActive(true);
}

void Car_Controller::OnExit() {
    StartRoutine(OnExit_Wait());
    DummyPlayer->SetActive(false);
}

engine::Routine Car_Controller::OnEnter_Wait() {
    co_await engine::WaitForSeconds(kWait);
    // The rider is activated before its bool is set, so the get-in animation has a visible model
    // to play on. A call at 10 s of game time brings it up at 15 s.
    DummyPlayer->SetActive(true);
    DummyPlayer->RequireComponent<engine::Animator>().SetBool("Enter", true);
}

engine::Routine Car_Controller::OnExit_Wait() {
    co_await engine::WaitForSeconds(kWait);
    DummyPlayer->RequireComponent<engine::Animator>().SetBool("Exit", true);
}

namespace {
const bool kRegistered = engine::RegisterType<Car_Controller, engine::Behaviour>(
    "Car_Controller", [](engine::TypeBuilder<Car_Controller>& t) {
        t.Field("Enter", &Car_Controller::Enter)
            .Field("Exit", &Car_Controller::Exit)
            .Field("partical", &Car_Controller::partical)
            .Field("DummyPlayer", &Car_Controller::DummyPlayer);
        t.Method("OnEnter", &Car_Controller::OnEnter).Method("OnExit", &Car_Controller::OnExit);
    });
}  // namespace

}  // namespace game
