/*
 * Decides one frame of input by going down a list of priorities and stopping at the first that
 * applies. Step centres the stick, then tries the menus, the mission-complete panel, cutscene,
 * dialogue, story, panels and bicycle. After those it presses the action button and looks for the
 * nearest zone, which goes to DriveBot if the car is out and otherwise is walked to along the
 * navigation route. The static helpers for distance, angle and corners are shared with DriveBot
 * and RideBot.
 */
#include "game/bot/ZoneBot.h"

#include <limits>

#include "engine/cameras/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PointerInput.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/guidance/ButtonEventsAssign.h"
#include "game/guidance/DialogueManager.h"
#include "game/guidance/PathTarget.h"
#include "game/guidance/Story_Controller.h"
#include "game/guidance/TimelineManager.h"
#include "game/guidance/TriggerEvents.h"

namespace game {

float ZoneBot::GroundDistance(engine::Vec3 a, engine::Vec3 b) {
    return engine::Length(engine::ProjectOnPlane(b - a, engine::kUp));
}

float ZoneBot::AngleTo(const engine::Transform& mover, engine::Vec3 point) {
    const engine::Vec3 facing = engine::ProjectOnPlane(mover.forward(), engine::kUp);
    const engine::Vec3 to = engine::ProjectOnPlane(point - mover.position(), engine::kUp);
    return engine::SignedAngle(facing, to, engine::kUp);
}

void ZoneBot::SteerTowards(engine::Vec3 from, engine::Vec3 target) {
    engine::Vec3 forward = engine::kForward;
    if (const engine::Camera* camera = engine::Camera::main()) {
        forward =
            engine::Normalize(engine::ProjectOnPlane(camera->transform().forward(), engine::kUp));
    }
    // Up cross forward gives the camera's right on the ground, so the two dot products below split
    // the direction into stick axes: a target 45 degrees to the right gives about 0.71 on both.
    const engine::Vec3 right = engine::Cross(engine::kUp, forward);
    const engine::Vec3 to = engine::Normalize(engine::ProjectOnPlane(target - from, engine::kUp));
    engine::Input::SetAxisRaw("Horizontal", engine::Dot(to, right));
    engine::Input::SetAxisRaw("Vertical", engine::Dot(to, forward));
}

engine::Vec3 ZoneBot::NextCorner(engine::Vec3 from, engine::Vec3 target,
                                 engine::NavMeshPath& path) {
    if (!engine::NavMesh::CalculatePath(from, target, engine::NavMesh::AllAreas, path)) {
        return target;
    }
    // Corners within kCornerReached are passed over, including one right under the walker, which
    // would give no direction to steer in.
    for (const engine::Vec3& corner : path.corners) {
        if (GroundDistance(from, corner) > kCornerReached) {
            return corner;
        }
    }
    return target;
}

void ZoneBot::Release() {
    engine::Input::SetAxisRaw("Horizontal", 0.0f);
    engine::Input::SetAxisRaw("Vertical", 0.0f);
}

void ZoneBot::Step(float dt) {
    // Centring first means that every early return below leaves the walker standing unless a later
    // step sets the axes.
    Release();
    if (menu_.Step(dt)) {
        return;
    }
    const GameManager* manager = GameManager::Instance();
    if (manager == nullptr || !manager->Player) {
        return;
    }
    if (const UIManager* ui = UIManager::Instance();
        ui != nullptr && ui->MissionCompletePanel &&
        ui->MissionCompletePanel->activeInHierarchy()) {
        // The time counts just while the panel is up in consecutive steps; the reset further down
        // makes the next panel start from zero.
        rewardShown_ += dt;
        if (rewardShown_ >= kReadReward) {
            rewardShown_ = 0.0f;
            world_.System<engine::PointerInput>().PressShortcut("Submit");
        }
        return;
    }
    rewardShown_ = 0.0f;
    // The order matters: the first call that returns true keeps the rest from running, so their
    // timers stand still meanwhile. Riding comes last, so a dialogue or panel stops the bicycle's
    // input too.
    if (SkipCutscene() || ReadDialogue(dt) || ReadStory(dt) || panels_.Step(dt) ||
        ride_.Step(world_)) {
        return;
    }
    // The result is not used, so the bot goes on walking or driving in the same frame as the
    // press.
    PressActionButton();
    const engine::Vec3 player = manager->Player->transform().position();
    const TriggerEvents* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (engine::Scene* scene : world_.Scenes().LoadedScenes()) {
        for (const auto& object : scene->Objects()) {
            const auto* zone = object->GetComponent<TriggerEvents>();
            // Interaction zones (those that bind the action button) are not missions' marks.
            if (zone == nullptr || !zone->IsActiveAndEnabled() ||
                object->GetComponent<ButtonEventsAssign>() != nullptr) {
                continue;
            }
            const float distance = GroundDistance(player, object->transform().position());
            if (distance < best) {
                best = distance;
                nearest = zone;
            }
        }
    }
    // This is called even when no zone was found, because DriveBot then has to brake the car.
    if (drive_.Step(nearest)) {
        return;
    }
    // A mark without a zone of its own (the car or the bicycle to go back to) is only the map's
    // target: the bot heads there as a player following the map would.
    const engine::Transform* goal = nearest != nullptr ? &nearest->transform() : nullptr;
    if (goal == nullptr) {
        if (const PathTarget* mark = world_.FindFirst<PathTarget>()) {
            goal = &mark->transform();
        }
    }
    if (goal != nullptr && GroundDistance(player, goal->position()) > kArrived) {
        SteerTowards(player, NextCorner(player, goal->position(), route_));
    }
}

bool ZoneBot::ReadStory(float dt) {
    const Story_Controller* story = world_.FindFirst<Story_Controller>();
    if (story == nullptr) {
        pageShown_ = 0.0f;
        return false;
    }
    pageShown_ += dt;
    // The timer runs on while the button cannot be reached, so after 1.5 s the page turns in the
    // first frame in which it can.
    if (pageShown_ >= kReadPage && story->RightBtn && story->RightBtn->IsReachable()) {
        pageShown_ = 0.0f;
        story->RightBtn->Click();
    }
    return true;
}

bool ZoneBot::SkipCutscene() {
    const TimelineManager* cutscenes = TimelineManager::Instance();
    if (cutscenes == nullptr || !cutscenes->IsTimelinePlaying) {
        return false;
    }
    // A cutscene without a visible skip button still returns true, which makes the bot wait for
    // its end.
    if (engine::Button* skip = cutscenes->SkipButton.Get();
        skip != nullptr && skip->gameObject().activeInHierarchy()) {
        skip->Click();
    }
    return true;
}

bool ZoneBot::ReadDialogue(float dt) {
    const DialogueManager* dialogue = DialogueManager::Instance();
    if (dialogue == nullptr || !dialogue->IsDialoging()) {
        lineShown_ = 0.0f;
        return false;
    }
    if (dialogue->IsTyping()) {
        // Clearing the timer during typing makes the half second count from the moment the line is
        // complete.
        lineShown_ = 0.0f;
        return true;
    }
    lineShown_ += dt;
    if (lineShown_ >= kReadLine) {
        lineShown_ = 0.0f;
        world_.System<engine::PointerInput>().PressShortcut("Submit");
    }
    return true;
}

bool ZoneBot::PressActionButton() {
    const UIManager* ui = UIManager::Instance();
    if (ui == nullptr || !ui->ActionButton || !ui->ActionButton->gameObject().activeInHierarchy()) {
        return false;
    }
    return ui->ActionButton->Click();
}

}  // namespace game
