/*
 * Spreads the turn that brings the head onto a point over spine, chest, neck and head. BeginFrame
 * restores the animated pose or finds the bones. Solve measures the animated facing, gets the
 * clamped and weighted turn from Turn, gives shares of it to the lower bones, lets the head
 * correct the rest and commits the pose for the next restore.
 */
#include "engine/ik/LookAtIK.h"

#include <vector>

#include "engine/animation/HumanoidRig.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ik/IKSystem.h"
#include "engine/ik/IKWeight.h"

namespace engine {
namespace {

// In the order of the enum in the class, whose values index both this table and bones_.
constexpr HumanBodyBones kBoneIds[] = {HumanBodyBones::Spine, HumanBodyBones::Chest,
                                       HumanBodyBones::Neck, HumanBodyBones::Head};

const bool kRegistered =
    RegisterType<LookAtIK, Behaviour>("LookAtIK", [](TypeBuilder<LookAtIK>& t) {
        t.Field("root", &LookAtIK::root)
            .Field("target", &LookAtIK::target)
            .Field("IKPosition", &LookAtIK::IKPosition)
            .Field("weight", &LookAtIK::weight)
            .Field("bodyWeight", &LookAtIK::bodyWeight)
            .Field("clampWeight", &LookAtIK::clampWeight)
            .Field("axis", &LookAtIK::axis)
            .Method("SetLookAtWeight", &LookAtIK::SetLookAtWeight);
    });

/// Turns `bone` in world space by the fraction `share` of `turn`.
void TurnBy(Transform* bone, const Quat& turn, float share) {
    if (bone != nullptr && share > 0.0f) {
        bone->SetRotation(Slerp(kQuatIdentity, turn, share) * bone->rotation());
    }
}

}  // namespace

Transform& LookAtIK::Root() const {
    Transform* explicitRoot = root.Get();
    return explicitRoot != nullptr ? *explicitRoot : transform();
}

void LookAtIK::OnEnable() {
    gameObject().scene().World().System<IKSystem>().Add(*this);
}

void LookAtIK::OnDisable() {
    gameObject().scene().World().System<IKSystem>().Remove(*this);
    pose_.Release();
    boundRoot_.Reset();
}

void LookAtIK::BeginFrame() {
    Transform& under = Root();
    // Only the root and the head decide on a new search. A spine, chest or neck that is gone is
    // passed over by TurnBy, and the head makes up its share.
    if (boundRoot_.Get() == &under && bones_[kHead]) {
        pose_.Restore();
        return;
    }
    std::vector<Transform*> found;
    for (int i = 0; i < kBoneCount; ++i) {
        Transform* bone = Avatar::Humanoid().FindBone(under, kBoneIds[i]);
        bones_[static_cast<size_t>(i)] = bone;
        found.push_back(bone);
    }
    pose_.Restore(found);
    // Without a head nothing is solved, and the next frame looks again.
    boundRoot_ = bones_[kHead] ? &under : nullptr;
    if (!bones_[kHead] && !reportedMissing_) {
        reportedMissing_ = true;
        Log::Warning("LookAtIK on '" + gameObject().name() + "' finds no Head under '" +
                     under.gameObject().name() +
                     "', so it turns nothing. Set its root to the object that holds the rig's "
                     "Hips.");
    }
}

Quat LookAtIK::Turn(const Vec3& facing, const Vec3& from) const {
    const Vec3 toTarget = Normalize(IKPosition - from);
    // The target sits at the head's own position and gives no direction to turn to.
    if (toTarget == Vec3(0.0f)) {
        return kQuatIdentity;
    }
    const float angle = Angle(facing, toTarget);
    // A clampWeight of 0.5 gives a cone of 90 degrees: a target at 60 turns by 60, one at 135 by
    // 90 * 45 / 90 = 45, one at 180 by 0. Both formulas give 90 at the edge, so the turn does not
    // jump there. With a cone of 180 the falloff would divide by zero, hence the extra check.
    const float cone = 180.0f * (1.0f - IKWeight(clampWeight));
    // Beyond the cone the turn falls off linearly to nothing straight behind.
    const float turn = angle <= cone
                           ? angle
                           : (cone >= 180.0f ? angle : cone * (180.0f - angle) / (180.0f - cone));
    Vec3 about = Normalize(Cross(facing, toTarget));
    if (about == Vec3(0.0f)) {
        // Straight ahead or straight behind with no clamp: turn about the character's up.
        about = Root().up();
    }
    return AngleAxis(turn * IKWeight(weight), about);
}

void LookAtIK::Solve() {
    Transform* head = bones_[kHead].Get();
    if (head == nullptr) {
        return;
    }
    if (const Transform* goal = target.Get()) {
        IKPosition = goal->position();
    }
    if (IKWeight(weight) > 0.0f) {
        // Taken before the first turn, since both calls of Turn measure from the animated facing.
        const Vec3 facing = Normalize(head->rotation() * axis);
        const Quat turn = Turn(facing, head->position());
        const float body = IKWeight(bodyWeight);
        // For a turn of 60 degrees and a bodyWeight of 0.2, spine and chest take 6 each and the
        // neck 24, which leaves the head about 24.
        TurnBy(bones_[kSpine].Get(), turn, body * 0.5f);
        TurnBy(bones_[kChest].Get(), turn, body * 0.5f);
        TurnBy(bones_[kNeck].Get(), turn, (1.0f - body) * 0.5f);
        // The head takes the rest, aimed from where the turns above have carried it, so it ends
        // facing the target exactly.
        const Vec3 wanted = Turn(facing, head->position()) * facing;
        head->SetRotation(FromToRotation(head->rotation() * axis, wanted) * head->rotation());
    }
    pose_.Commit();
}

}  // namespace engine
