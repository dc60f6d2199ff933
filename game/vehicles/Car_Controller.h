#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

/// The car's approach zone: shows Enter when the player walks into its trigger volume, and plays
/// the dummy rider's get-in and get-out animations five seconds of game time after designers
/// call OnEnter and OnExit. Each call waits on its own; deactivating the zone's object cancels
/// the waits. All references are required.
class Car_Controller final : public engine::Behaviour {
public:
    /// Shown when the player reaches the car (typically what lets the player get in).
    engine::Ref<engine::GameObject> Enter;
    /// The counterpart of Enter for leaving the car, for designers' lists.
    engine::Ref<engine::GameObject> Exit;
    /// A marker at the car, hidden when the player gets in.
    engine::Ref<engine::GameObject> partical;
    /// The rider model with an animator that has the bools "Enter" and "Exit".
    engine::Ref<engine::GameObject> DummyPlayer;

    /// The zone that started last; empty before any started.
    static engine::Ref<Car_Controller> instance;

    void Start() override;
    /// Shows Enter when the collider's object bears the tag "Player".
    void OnTriggerEnter(engine::Collider& other) override;

    /// Hides the marker, shows Enter and starts the get-in wait.
    void OnEnter();
    /// Starts the get-out wait and hides the dummy rider at once.
    void OnExit();

    /// Seconds of game time between a call and its animation.
    static constexpr float kWait = 5.0f;

private:
    engine::Routine OnEnter_Wait();
    engine::Routine OnExit_Wait();
};

}  // namespace game
