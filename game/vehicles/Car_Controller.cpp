/*
 * Keeps a trigger zone fixed relative to a car and drives the rider's delayed animations. Awake
 * stores the zone's pose in the car's frame, and LateUpdate rebuilds the world pose from it.
 * OnEnter and OnExit switch objects at once, then leave the animator's bool to a routine that
 * resumes after kWait.
 */
#include "game/vehicles/Car_Controller.h"

#include "engine/animation/Animator.h"
#include "engine/core/TypeRegistry.h"

namespace game {

engine::Ref<Car_Controller> Car_Controller::instance;

void Car_Controller::Awake() {
    if (const engine::Transform* car = Car.Get()) {
        // Undoing the car's rotation makes the offset independent of its heading: with the car at
        // (10, 0, 0) turned 180 degrees about Y and the zone at (8, 0, 0), the difference (-2, 0,
        // 0) is stored as (2, 0, 0).
        const engine::Quat back = engine::Inverse(car->rotation());
        offset_ = back * (transform().position() - car->position());
        turn_ = back * transform().rotation();
    }
}

void Car_Controller::Start() {
    instance = engine::Ref<Car_Controller>(this);
}

void Car_Controller::LateUpdate() {
    // The car's object is inactive while the player walks, but its transform stays where the
    // car was left, so following it always puts the zone by the parked car's door.
    if (const engine::Transform* car = Car.Get()) {
        // The stored turn goes on the right because it is relative to the car; swapped, it would
        // act about the world's axes.
        transform().SetPositionAndRotation(car->position() + car->rotation() * offset_,
                                           car->rotation() * turn_);
    }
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
        // offset_ and turn_ are not registered, since Awake derives them from the scene's
        // placement.
        t.Field("Enter", &Car_Controller::Enter)
            .Field("Exit", &Car_Controller::Exit)
            .Field("partical", &Car_Controller::partical)
            .Field("DummyPlayer", &Car_Controller::DummyPlayer)
            .Field("Car", &Car_Controller::Car);
        t.Method("OnEnter", &Car_Controller::OnEnter).Method("OnExit", &Car_Controller::OnExit);
    });
}  // namespace

}  // namespace game
