/*
 * Keeps a HUD element over points of the scene: Update projects one or two world positions to the
 * screen, and PlaceAt writes the result to the element. The setters only store a target or the
 * switch, so a change shows at the next Update. The registration at the end ties fields and
 * setters to their string names.
 */
#include "game/core/Tutorial_.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

namespace game {

void Tutorial_::OnEnable() {
    // Undoes an earlier MoveStatus(false), so a pause does not outlast disabling and re-enabling
    // the component.
    canMove = true;
}

void Tutorial_::Update() {
    if (!canMove) {
        return;
    }
    if (multipleTarget) {
        timer += engine::Time::deltaTime();
        // Both ends are projected anew on each update, so the glide follows moving targets and a
        // moving camera.
        const engine::Vec3 a = cam->WorldToScreenPoint(target_1->position() + offset_t1);
        const engine::Vec3 b = cam->WorldToScreenPoint(target_2->position() + offset_t2);
        // Ping-pong: rises from 0 to 1 over the first glide, falls back over the second.
        const float x = std::fmod(timer * Lerp_Speed, 2.0f);
        // With Lerp_Speed 0.5 and timer 3, x is 1.5 and f is 0.5: halfway back to the first
        // target. Speed 0 keeps f at 0, on the first target.
        const float f = x <= 1.0f ? x : 2.0f - x;
        PlaceAt(a + (b - a) * f);
        return;
    }
    // Without a target or a main camera the pointer stays where it was last placed.
    if (engine::Transform* target = singleTarget.Get()) {
        if (engine::Camera* main = engine::Camera::main()) {
            PlaceAt(main->WorldToScreenPoint(target->position() + offset_t1));
        }
    }
}

void Tutorial_::PlaceAt(const engine::Vec3& screenPoint) {
    transform().SetPosition(screenPoint);
    // A widget is placed by the pixel coordinates alone; the depth is dropped here.
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
        const engine::Vec2 screen = gameObject().scene().World().System<engine::Screen>().Size();
        rect->SetScreenPosition(engine::Vec2(screenPoint), screen);
    }
}

void Tutorial_::Target1(engine::Transform* target) {
    target_1 = target;
}

void Tutorial_::Target2(engine::Transform* target) {
    target_2 = target;
}

void Tutorial_::SingleTarget(engine::Transform* target) {
    singleTarget = target;
}

// False also stops the timer, so a later true resumes the glide at the same fraction.
void Tutorial_::MoveStatus(bool moveStatus) {
    canMove = moveStatus;
}

namespace {

const bool kRegistered = engine::RegisterType<Tutorial_, engine::Behaviour>(
    "Tutorial_", [](engine::TypeBuilder<Tutorial_>& t) {
        t.Field("Lerp_Speed", &Tutorial_::Lerp_Speed)
            .Field("canMove", &Tutorial_::canMove)
            .Field("singleTargetStatus", &Tutorial_::singleTargetStatus)
            .Field("singleTarget", &Tutorial_::singleTarget)
            .Field("multipleTarget", &Tutorial_::multipleTarget)
            .Field("target_1", &Tutorial_::target_1)
            .Field("target_2", &Tutorial_::target_2)
            .Field("offset_t1", &Tutorial_::offset_t1)
            .Field("offset_t2", &Tutorial_::offset_t2)
            .Field("cam", &Tutorial_::cam)
            .Method("Target1", &Tutorial_::Target1)
            .Method("Target2", &Tutorial_::Target2)
            .Method("SingleTarget", &Tutorial_::SingleTarget)
            .Method("MoveStatus", &Tutorial_::MoveStatus);
    });

}  // namespace

}  // namespace game
