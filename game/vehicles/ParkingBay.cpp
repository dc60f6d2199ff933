/*
 * Raises an event once a car has come to rest inside a box. Update polls the car, running the
 * cheap checks before the corner test in Contains, and raised_ blocks repeats until OnEnable
 * clears it.
 */
#include "game/vehicles/ParkingBay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

bool ParkingBay::Contains(const engine::BoxCollider& body) const {
    const auto* lines = gameObject().GetComponent<engine::BoxCollider>();
    if (lines == nullptr) {
        return false;
    }
    const engine::Transform& car = body.transform();
    const engine::Vec3 half = body.size * 0.5f;
    for (const float x : {-half.x, half.x}) {
        for (const float z : {-half.z, half.z}) {
            const engine::Vec3 corner = car.TransformPoint(body.center + engine::Vec3(x, 0, z));
            // Comparing in the bay's own space lets the bay stand at any angle. With a size.x of
            // 3, a corner at 1.5 from the centre still counts as inside, and one at 1.6 fails.
            const engine::Vec3 local = transform().InverseTransformPoint(corner) - lines->center;
            if (std::abs(local.x) > lines->size.x * 0.5f ||
                std::abs(local.z) > lines->size.z * 0.5f) {
                return false;
            }
        }
    }
    return true;
}

void ParkingBay::OnEnable() {
    raised_ = false;
}

void ParkingBay::Update() {
    const engine::CarController* car = Car.Get();
    if (raised_ || car == nullptr || !car->IsActiveAndEnabled()) {
        return;
    }
    const auto* body = car->gameObject().GetComponent<engine::BoxCollider>();
    if (body == nullptr || std::abs(car->ForwardSpeed()) >= StopSpeed || !Contains(*body)) {
        return;
    }
    // Set before the event, so that a handler that disables and re-enables the bay leaves it armed
    // again.
    raised_ = true;
    OnParked.Invoke();
}

namespace {
const bool kRegistered = engine::RegisterType<ParkingBay, engine::Behaviour>(
    "ParkingBay", [](engine::TypeBuilder<ParkingBay>& t) {
        t.Field("Car", &ParkingBay::Car)
            .Field("StopSpeed", &ParkingBay::StopSpeed)
            .Field("OnParked", &ParkingBay::OnParked);
    });
}  // namespace

}  // namespace game
