#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

namespace game {

/// The car's approach zone: shows Enter when the player walks into its trigger volume, and plays
/// the dummy rider's get-in and get-out animations five seconds of game time after designers
/// call OnEnter and OnExit. Each call waits on its own; deactivating the zone's object cancels
/// the waits. With a Car, the zone goes wherever the car goes, so that the player finds it by
/// the car's door wherever the car was left. All references but Car are required.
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
    /// The car this zone belongs to: the zone keeps the place beside it that the scene gives it,
    /// while the car drives and wherever it is parked. Empty: the zone stays where it is.
    engine::Ref<engine::Transform> Car;

    /// The zone that started last; empty before any started.
    static engine::Ref<Car_Controller> instance;

    /// Takes the zone's place beside the Car, as the scene has it.
    void Awake() override;
    void Start() override;
    /// Moves the zone with the Car, after the frame's physics steps have moved the car.
    void LateUpdate() override;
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

    /// The zone's position and rotation in the Car's frame.
    engine::Vec3 offset_{0.0f};
    engine::Quat turn_ = engine::kQuatIdentity;
};

}  // namespace game
