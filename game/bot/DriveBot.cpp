/*
 * Turns the car's position and speed into one frame of throttle and steering. Route geometry comes
 * from ZoneBot's static helpers, while the route itself is kept here between calls as their
 * working storage.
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
        // Above 0.3 m/s the brake is held fully; below that the axis goes to 0, since holding -1
        // on could drive the car backwards.
        engine::Input::SetAxisRaw("Vertical", speed > 0.3f ? -1.0f : 0.0f);
        engine::Input::SetAxisRaw("Horizontal", 0.0f);
        return true;
    }
    const engine::Vec3 from = car->transform().position();
    const engine::Vec3 goal = zone->transform().position();
    const float off = ZoneBot::AngleTo(car->transform(), ZoneBot::NextCorner(from, goal, route_));
    const float distance = ZoneBot::GroundDistance(from, goal);
    // At 5 m the wanted speed is 3 + 5 * 0.6 = 6 m/s; from 10 m outwards the cap of 9 applies.
    float wanted = std::min(kTopSpeed, kCornerSpeed + distance * kSlowDown);
    if (std::abs(off) > kSharpTurn) {
        wanted = std::min(wanted, kCornerSpeed);
    }
    // Being 2 m/s or more off the wanted speed gives full throttle or brake.
    engine::Input::SetAxisRaw("Vertical", engine::Clamp((wanted - speed) * 0.5f, -1.0f, 1.0f));
    engine::Input::SetAxisRaw("Horizontal", engine::Clamp(off / kFullLock, -1.0f, 1.0f));
    return true;
}

}  // namespace game
