/*
 * Steers the bicycle by its heading error to the next corner of a route. Step finds the nearest
 * zone that lists the bicycle's tag, asks ZoneBot for the corner and the angle to it, and sets
 * both axes from that angle. With no such zone it clicks a button of the bicycle's controls
 * instead.
 */
#include "game/bot/RideBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/bot/ZoneBot.h"
#include "game/core/GameManager.h"
#include "game/guidance/TriggerEvents.h"

namespace game {
namespace {

// The nearest active zone whose tags include the bicycle's, or nullptr.
const engine::GameObject* NearestZoneFor(engine::World& world, const engine::GameObject& cycle) {
    const engine::Vec3 from = cycle.transform().position();
    const engine::GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (engine::Scene* scene : world.Scenes().LoadedScenes()) {
        for (const auto& object : scene->Objects()) {
            const auto* zone = object->GetComponent<TriggerEvents>();
            if (zone == nullptr || !zone->IsActiveAndEnabled() ||
                std::find(zone->TriggerTags.begin(), zone->TriggerTags.end(), cycle.tag()) ==
                    zone->TriggerTags.end()) {
                continue;
            }
            // This distance includes height, unlike ZoneBot's own search, which compares distances
            // along the ground.
            const float distance = engine::Distance(from, object->transform().position());
            if (distance < best) {
                best = distance;
                nearest = object;
            }
        }
    }
    return nearest;
}

}  // namespace

bool RideBot::Step(engine::World& world) {
    const GameManager* manager = GameManager::Instance();
    if (manager == nullptr || !manager->Cycle || !manager->Cycle->activeInHierarchy()) {
        return false;
    }
    const engine::GameObject& cycle = *manager->Cycle;
    const engine::GameObject* zone = NearestZoneFor(world, cycle);
    // The result is still true here because the bicycle is active this frame; the axes are left as
    // the caller set them, which in ZoneBot::Step is zero.
    if (zone == nullptr) {
        if (manager->CycleControls) {
            if (auto* getOff = manager->CycleControls->GetComponentInChildren<engine::Button>()) {
                getOff->Click();
            }
        }
        return true;
    }
    const engine::Vec3 from = cycle.transform().position();
    const float off = ZoneBot::AngleTo(
        cycle.transform(), ZoneBot::NextCorner(from, zone->transform().position(), route_));
    // 15 degrees off gives half steering, and from 30 degrees on it is full.
    engine::Input::SetAxisRaw("Horizontal", std::clamp(off / kFullSteer, -1.0f, 1.0f));
    // Some throttle is kept even when the goal lies behind, so the bicycle goes on moving while it
    // turns.
    engine::Input::SetAxisRaw("Vertical", std::abs(off) > kSharpTurn ? 0.35f : 1.0f);
    return true;
}

}  // namespace game
