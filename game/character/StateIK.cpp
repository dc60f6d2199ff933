/*
 * Applies one on/off switch to the hand effectors, the finger posers and an optional prop
 * follower. SetIk is the centre: the enable and disable callbacks call it unless Manual is set,
 * Reset calls it to release the hands, and other code can call it directly or by its registered
 * name. Body is looked up late for the player, while the follower is found on first use and
 * cached.
 */
#include "game/character/StateIK.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/GameManager.h"

namespace game {

void StateIK::Awake() {
    // World pose, kept so that Reset can undo whatever moved the object since.
    DefaultPos = transform().position();
    DefaultRot = transform().rotation();
}

void StateIK::OnEnable() {
    if (!Manual) {
        SetIk(true);
    }
}

void StateIK::OnDisable() {
    if (!Manual) {
        SetIk(false);
    }
}

void StateIK::StartLerp(bool status) {
    // The prop follower is found by its registered name, so that hand IK works in scenes with
    // or without one.
    if (!m_lerp) {
        // Runs until a follower is found; an object without one is scanned again on each call.
        for (const auto& component : gameObject().components()) {
            const engine::TypeInfo* type = engine::TypeRegistry::Get().Of(*component);
            if (type != nullptr && type->name == "TransformPositionLerp") {
                m_lerp = component.get();
                break;
            }
        }
    }
    engine::Component* follower = m_lerp.Get();
    if (follower == nullptr) {
        return;
    }
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Of(*follower);
    // The method is looked up by name and argument, so a follower without a matching StartLerp is
    // skipped.
    if (const engine::MethodInfo* method = type->FindMethod("StartLerp", status)) {
        method->invoke(*follower, status);
    }
}

void StateIK::Effect(engine::IKEffector& effector, engine::Transform& target, float w,
                     bool position, bool rotation) {
    effector.target = &target;
    // An unselected channel keeps the weight it already had instead of being zeroed, so changing
    // these flags while IK is on leaves the old weight behind.
    if (position) {
        effector.positionWeight = w;
    }
    if (rotation) {
        effector.rotationWeight = w;
    }
}

void StateIK::Pose(engine::HandPoser* poser, engine::Transform* source, bool status) {
    if (poser == nullptr) {
        return;
    }
    // Switching off also drops the pose source, so the poser holds no reference to this action's
    // hand pose.
    poser->poseRoot = status ? source : nullptr;
    poser->SetEnabled(status);
}

void StateIK::SetIk(bool status) {
    // Done here rather than in Awake, so the player is needed only once IK is switched. Body must
    // be set by this point if either hand has a target.
    if (IsPlayer && !Body) {
        Body = GameManager::Instance()
                   ->Player->gameObject()
                   .GetComponentInChildren<engine::FullBodyBipedIK>();
    }
    const float w = status ? 1.0f : 0.0f;
    StartLerp(status);
    if (engine::Transform* left = LeftHand.Get()) {
        Effect(Body->leftHandEffector, *left, w, EffectPostion, EffectRotation);
    }
    if (engine::Transform* right = RightHand.Get()) {
        Effect(Body->rightHandEffector, *right, w, EffectPostion, EffectRotation);
    }
    Pose(RightHandPoser.Get(), RightHandPoseTransfrom.Get(), status);
    Pose(LeftHandPoser.Get(), LeftHandPoseTransForm.Get(), status);
}

void StateIK::Reset() {
    // Releases the hands before the object jumps back, and does so whatever Manual says.
    SetIk(false);
    transform().SetPositionAndRotation(DefaultPos, DefaultRot);
}

namespace {
// Registering SetIk and Reset as methods lets them be invoked by name.
const bool kRegistered = engine::RegisterType<StateIK, engine::Behaviour>(
    "StateIK", [](engine::TypeBuilder<StateIK>& t) {
        t.Field("Manual", &StateIK::Manual)
            .Field("IsPlayer", &StateIK::IsPlayer)
            .Field("Body", &StateIK::Body)
            .Field("EffectPostion", &StateIK::EffectPostion)
            .Field("EffectRotation", &StateIK::EffectRotation)
            .Field("RightHand", &StateIK::RightHand)
            .Field("LeftHand", &StateIK::LeftHand)
            .Field("RightHandPoser", &StateIK::RightHandPoser)
            .Field("LeftHandPoser", &StateIK::LeftHandPoser)
            .Field("RightHandPoseTransfrom", &StateIK::RightHandPoseTransfrom)
            .Field("LeftHandPoseTransForm", &StateIK::LeftHandPoseTransForm);
        t.Method("SetIk", &StateIK::SetIk).Method("Reset", &StateIK::Reset);
    });
}  // namespace

}  // namespace game
