/*
 * Starts and stops one humanoid action and, when a spot is given, moves the humanoid onto it over
 * several frames. SetAction resets the placement state and joins the per-frame list; TickUpdate
 * then does the moving and leaves the list once its time is up or the spot is gone. The
 * registered_ flag keeps joining and leaving paired.
 */
#include "game/guidance/ActionTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/character/HumanoidBehavior.h"
#include "game/character/StateIK.h"
#include "game/core/GameManager.h"

namespace game {

// With IsPlayer set, the first call looks up the player's humanoid and stores it in Behavior for
// later calls. Otherwise Behavior must already be set, since the result is dereferenced.
HumanoidBehavior& ActionTrigger::Humanoid() {
    if (!Behavior && IsPlayer) {
        Behavior = GameManager::Instance()->Player->GetComponent<HumanoidBehavior>();
    }
    return *Behavior;
}

void ActionTrigger::SetAction() {
    PositionSet = false;
    timer = 0.0f;
    HumanoidBehavior& humanoid = Humanoid();
    humanoid.SetAction(ActionToPerform, this);
    if (AnimationEvents) {
        humanoid.AnimationTriggers = AnimationEvents;
    }
    if (StateIK* ik = Ik.Get()) {
        ik->SetIk(true);
    }
    if (TeleportPosition) {
        AddUpdate();
    }
    // Raised last, so listeners find the action set and the IK on.
    OnActionStart.Invoke();
}

void ActionTrigger::StopAction() {
    Humanoid().StopAction();
    if (StateIK* ik = Ik.Get()) {
        ik->SetIk(false);
    }
    OnActionStop.Invoke();
}

void ActionTrigger::AddUpdate() {
    if (!registered_) {
        UpdateHubMember<ActionTrigger>::AddUpdate();
        // Without a game manager the flag stays false, so a later SetAction tries again.
        registered_ = GameManager::Instance() != nullptr;
    }
}

void ActionTrigger::RemoveUpdate() {
    if (registered_) {
        UpdateHubMember<ActionTrigger>::RemoveUpdate();
        registered_ = false;
    }
}

void ActionTrigger::TickUpdate() {
    if (PositionSet) {
        return;
    }
    // The spot may have gone since SetAction; there is nothing left to place on.
    const engine::Transform* spot = TeleportPosition.Get();
    if (spot == nullptr) {
        PositionSet = true;
        RemoveUpdate();
        return;
    }
    engine::Transform& body = Humanoid().transform();
    const float dt = engine::Time::deltaTime();
    if (Lerp) {
        // A share of the way left: at LerpSpeed 2, a 0.02 s frame covers 4% of it. The glide slows
        // as it nears the spot and ends on time, not on arrival.
        const float t = dt * LerpSpeed;
        body.SetPositionAndRotation(engine::Lerp(body.position(), spot->position(), t),
                                    engine::Slerp(body.rotation(), spot->rotation(), t));
    } else {
        body.SetPositionAndRotation(spot->position(), spot->rotation());
    }
    // Counted after placing, so even a zero duration places the humanoid once.
    timer += dt;
    if (timer >= (Lerp ? PositionLerpTimer : PositionSetTimer)) {
        PositionSet = true;
        RemoveUpdate();
    }
}

void ActionTrigger::OnDestroy() {
    RemoveUpdate();
}

namespace {
// PositionSet and timer are left out because they are run-time state that SetAction resets.
const bool kRegistered = engine::RegisterType<ActionTrigger, HumanoidAction>(
    "ActionTrigger", [](engine::TypeBuilder<ActionTrigger>& t) {
        t.Field("IsPlayer", &ActionTrigger::IsPlayer)
            .Field("ActionToPerform", &ActionTrigger::ActionToPerform)
            .Field("Behavior", &ActionTrigger::Behavior)
            .Field("AnimationEvents", &ActionTrigger::AnimationEvents)
            .Field("TeleportPosition", &ActionTrigger::TeleportPosition)
            .Field("Lerp", &ActionTrigger::Lerp)
            .Field("LerpSpeed", &ActionTrigger::LerpSpeed)
            .Field("Ik", &ActionTrigger::Ik)
            .Field("OnActionStart", &ActionTrigger::OnActionStart)
            .Field("OnActionStop", &ActionTrigger::OnActionStop)
            .Field("PositionSetTimer", &ActionTrigger::PositionSetTimer)
            .Field("PositionLerpTimer", &ActionTrigger::PositionLerpTimer);
        t.Method("SetAction", &ActionTrigger::SetAction)
            .Method("StopAction", &ActionTrigger::StopAction);
    });
}  // namespace

}  // namespace game
