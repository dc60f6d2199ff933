/*
 * Turns the car's position relative to a target zone into throttle and steering values for the
 * coming frame. Step brakes when there is no zone, hands a zone with a ParkingBay to Park, and
 * otherwise steers at the mark. Both methods pick a wanted speed and set the throttle by its gap
 * to the measured speed, full at 2 m/s; no state is kept between frames.
 */
#include "game/bot/DriveBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/vehicles/CarController.h"
#include "game/bot/ZoneBot.h"
#include "game/core/GameManager.h"
#include "game/guidance/TriggerEvents.h"
#include "game/vehicles/ParkingBay.h"

namespace game {

bool DriveBot::Step(const TriggerEvents* zone) {
    const GameManager* manager = GameManager::Instance();
    if (manager == nullptr || !manager->PlayerCar || !manager->PlayerCar->activeInHierarchy()) {
        return false;
    }
    const engine::CarController* car = manager->PlayerCar->GetComponent<engine::CarController>();
    if (car == nullptr) {
        return false;
    }
    const float speed = car->ForwardSpeed();
    if (zone == nullptr) {
        // Negative throttle also backs the car up, as Park uses it, so the brake is let go at 0.3
        // m/s.
        engine::Input::SetAxisRaw("Vertical", speed > 0.3f ? -1.0f : 0.0f);
        engine::Input::SetAxisRaw("Horizontal", 0.0f);
        return true;
    }
    const engine::Vec3 from = car->transform().position();
    const engine::Vec3 goal = zone->transform().position();
    if (zone->GetComponent<ParkingBay>() != nullptr) {
        Park(*car, goal);
        return true;
    }
    const float off = ZoneBot::AngleTo(car->transform(), goal);
    const float distance = ZoneBot::GroundDistance(from, goal);
    // The wanted speed falls from 9 m/s at 10 m (3 + 10 * 0.6) to 6 at 5 m and 3 at the mark
    // itself.
    float wanted = std::min(kTopSpeed, kCornerSpeed + distance * kSlowDown);
    if (std::abs(off) > kSharpTurn) {
        wanted = std::min(wanted, kCornerSpeed);
    }
    engine::Input::SetAxisRaw("Vertical", engine::Clamp((wanted - speed) * 0.5f, -1.0f, 1.0f));
    engine::Input::SetAxisRaw("Horizontal", engine::Clamp(off / kFullLock, -1.0f, 1.0f));
    return true;
}

void DriveBot::Park(const engine::CarController& car, engine::Vec3 bay) {
    const engine::Vec3 from = car.transform().position();
    const engine::Vec3 facing =
        engine::Normalize(engine::ProjectOnPlane(car.transform().forward(), engine::kUp));
    // Metres to the bay's centre along the car's facing: negative once past it.
    const float along = engine::Dot(engine::ProjectOnPlane(bay - from, engine::kUp), facing);
    if (std::abs(along) < kParkTolerance) {
        // Off the pedals below the hold speed the car's brakes hold it where it stands.
        engine::Input::SetAxisRaw("Vertical", 0.0f);
        engine::Input::SetAxisRaw("Horizontal", 0.0f);
        return;
    }
    // With 5 m to go this asks for 3 m/s; 1 m past the centre it asks for -0.6, which is reverse.
    const float wanted = engine::Clamp(along * kSlowDown, -kCornerSpeed, kTopSpeed);
    // Near or past the centre the angle to it swings towards 180 degrees and would give full lock,
    // so the last 2 m and any backing up go straight.
    const float steer =
        along > kParkStraight ? ZoneBot::AngleTo(car.transform(), bay) / kFullLock : 0.0f;
    engine::Input::SetAxisRaw("Vertical",
                              engine::Clamp((wanted - car.ForwardSpeed()) * 0.5f, -1.0f, 1.0f));
    engine::Input::SetAxisRaw("Horizontal", engine::Clamp(steer, -1.0f, 1.0f));
}

}  // namespace game
