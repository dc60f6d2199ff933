/*
 * Pulls an object towards a humanoid's bone, tick by tick. StartLerp sets the following flag,
 * changes the parent if asked and resets the ramp; TickUpdate then advances the timer, derives the
 * rate from it and places the object. Ticks do nothing while following is off or no animator is
 * known.
 */
#include "game/guidance/TransformPositionLerp.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/GameManager.h"

namespace game {
namespace {

// The follow rate reaches this many "per second" after the first second of following.
constexpr float kTopSpeed = 1000.0f;
// After this long the rate is no longer recomputed.
constexpr float kRampWindow = 100.0f;

}  // namespace

void TransformPositionLerp::StartLerp(bool value) {
    // Looked up when following is switched, not at start-up; an animator that is already set is
    // kept.
    if (IsPlayer && !m_Animator) {
        m_Animator = GameManager::Instance()->Player;
    }
    LerpPosition = value;
    if (MakeChild) {
        // The flag guards currentParent: without it, a second StartLerp(true) would store the
        // humanoid as the parent to return to.
        if (value && !reparented_) {
            currentParent = transform().parent();
            transform().SetParent(&m_Animator->transform(), true);
            reparented_ = true;
        } else if (!value && reparented_) {
            transform().SetParent(currentParent.Get(), true);
            reparented_ = false;
        }
    }
    // Runs on every call, so repeating StartLerp(true) begins the ramp afresh.
    speed = 0.0f;
    PositionLerpTimer = 0.0f;
}

void TransformPositionLerp::TickUpdate() {
    engine::Animator* animator = m_Animator.Get();
    if (animator == nullptr || !LerpPosition) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    PositionLerpTimer += dt;
    if (PositionLerpTimer < kRampWindow) {
        // With frames of 0.02 s the rate is 20, 40, 60 and the blend factor below 0.4, 0.8, 1.2.
        // From one second on the rate stays at 1000, so no longer recomputing it after the window
        // changes nothing.
        speed = kTopSpeed * std::min(PositionLerpTimer, 1.0f);
    }
    // A humanoid without that bone has nothing to follow.
    const engine::Transform* bone = animator->GetBoneTransform(BoneToFollow);
    if (bone == nullptr) {
        return;
    }
    engine::Transform& self = transform();
    const engine::Vec3 target = bone->position() + self.rotation() * PositionOffset;
    self.SetPosition(engine::Lerp(self.position(), target, dt * speed));
    // The rotation is set outright, without the ramp that the position has.
    self.SetRotation(animator->transform().rotation() * engine::Euler(RotationOffset));
}

namespace {
const bool kRegistered = engine::RegisterType<TransformPositionLerp, engine::Behaviour>(
    "TransformPositionLerp", [](engine::TypeBuilder<TransformPositionLerp>& t) {
        t.Field("IsPlayer", &TransformPositionLerp::IsPlayer)
            .Field("MakeChild", &TransformPositionLerp::MakeChild)
            .Field("m_Animator", &TransformPositionLerp::m_Animator)
            .Field("BoneToFollow", &TransformPositionLerp::BoneToFollow)
            .Field("PositionOffset", &TransformPositionLerp::PositionOffset)
            .Field("RotationOffset", &TransformPositionLerp::RotationOffset);
        t.Method("StartLerp", &TransformPositionLerp::StartLerp);
    });
}  // namespace

}  // namespace game
