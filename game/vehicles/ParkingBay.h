#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/vehicles/CarController.h"

namespace game {

/// A parking bay that a car has to be parked in, not just driven through: the first frame that
/// the Car, driven (its object active), stands still (slower than StopSpeed) with the whole
/// footprint of its BoxCollider between the bay's lines, OnParked is raised, once per enable.
/// The lines are the X and Z extent of the BoxCollider on the bay's own object (which may also be
/// the trigger of a TriggerEvents that greets the car as it comes in).
class ParkingBay final : public engine::Behaviour {
public:
    /// The car that has to park here.
    engine::Ref<engine::CarController> Car;
    /// Metres per second below which the car counts as standing still.
    float StopSpeed = 0.3f;
    engine::EventList OnParked;

    /// Whether every corner of `body`'s footprint (the collider on the car's object) lies
    /// within the bay's lines; heights are left out.
    bool Contains(const engine::BoxCollider& body) const;

    void OnEnable() override;
    void Update() override;

private:
    bool raised_ = false;
};

}  // namespace game
