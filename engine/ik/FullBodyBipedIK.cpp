/*
 * Bends the four two-bone limbs of a humanoid towards their effectors' goals. Each frame
 * BeginFrame puts the animated rotations back, or searches for the bones again, and Solve later
 * bends the limbs and commits the result to pose_. Bones and effectors may still change between
 * the two calls, and the solve builds on what it finds then. The limbs_ table ties bones, effector
 * and default bend side together, so one routine serves arms and legs.
 */
#include "engine/ik/FullBodyBipedIK.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ik/IKSystem.h"
#include "engine/ik/IKWeight.h"
#include "engine/ik/TwoBoneIK.h"

namespace engine {
namespace {

// Below this much bend (the elbow's or knee's distance from the shoulder-to-hand or hip-to-foot
// line, as a fraction of the upper bone) the limb counts as straight and bends towards its
// default side; above it the animation decides. The two blend in between so that the side never
// jumps.
constexpr float kStraightBend = 0.1f;

const bool kRegisteredEffector =
    RegisterRecord<IKEffector>("IKEffector", [](TypeBuilder<IKEffector>& t) {
        t.Field("target", &IKEffector::target)
            .Field("positionWeight", &IKEffector::positionWeight)
            .Field("rotationWeight", &IKEffector::rotationWeight)
            .Field("position", &IKEffector::position)
            .Field("rotation", &IKEffector::rotation);
    });

const bool kRegistered = RegisterType<FullBodyBipedIK, Behaviour>(
    "FullBodyBipedIK", [](TypeBuilder<FullBodyBipedIK>& t) {
        t.Field("root", &FullBodyBipedIK::root)
            .Field("leftHandEffector", &FullBodyBipedIK::leftHandEffector)
            .Field("rightHandEffector", &FullBodyBipedIK::rightHandEffector)
            .Field("leftFootEffector", &FullBodyBipedIK::leftFootEffector)
            .Field("rightFootEffector", &FullBodyBipedIK::rightFootEffector);
    });

}  // namespace

Transform& FullBodyBipedIK::Root() const {
    Transform* explicitRoot = root.Get();
    return explicitRoot != nullptr ? *explicitRoot : transform();
}

// A bone outside the limb table also gives nullptr, so callers cannot tell it from one that was
// not found.
Transform* FullBodyBipedIK::Bone(HumanBodyBones bone) const {
    for (const Limb& limb : limbs_) {
        const HumanBodyBones ids[3] = {limb.upper, limb.mid, limb.end};
        for (int k = 0; k < 3; ++k) {
            if (ids[k] == bone) {
                return limb.bones[static_cast<size_t>(k)].Get();
            }
        }
    }
    return nullptr;
}

void FullBodyBipedIK::OnEnable() {
    gameObject().scene().World().System<IKSystem>().Add(*this);
}

void FullBodyBipedIK::OnDisable() {
    gameObject().scene().World().System<IKSystem>().Remove(*this);
    // Gives the bones back their animated rotations. Clearing bound_ makes the first frame after
    // re-enabling search again, as the hierarchy may have changed meanwhile.
    pose_.Release();
    bound_ = false;
}

void FullBodyBipedIK::BeginFrame() {
    // Root() is resolved anew each frame, so changing root leads to a new search, as does a
    // destroyed bone, whose Ref turns empty. After an incomplete search bound_ stays false and the
    // search repeats every frame until all the bones are found.
    bool rebind = !bound_ || boundRoot_.Get() != &Root();
    for (const Limb& limb : limbs_) {
        for (const Ref<Transform>& bone : limb.bones) {
            rebind = rebind || !bone;
        }
    }
    if (rebind) {
        FindBones();
    } else {
        pose_.Restore();
    }
}

void FullBodyBipedIK::FindBones() {
    Transform& under = Root();
    const Avatar& avatar = Avatar::Humanoid();
    std::vector<Transform*> found;
    std::string missing;
    bool foundAny = false;
    for (Limb& limb : limbs_) {
        const HumanBodyBones ids[3] = {limb.upper, limb.mid, limb.end};
        for (int k = 0; k < 3; ++k) {
            Transform* bone = avatar.FindBone(under, ids[k]);
            limb.bones[static_cast<size_t>(k)] = bone;
            found.push_back(bone);
            foundAny = foundAny || bone != nullptr;
            if (bone == nullptr) {
                missing += (missing.empty() ? "" : ", ") + std::string(BoneName(ids[k]));
            }
        }
    }
    // Binds only if the set differs. On a repeated search with the same bones, a plain Bind could
    // take last frame's solved pose as the animated one.
    pose_.Restore(found);
    boundRoot_ = &under;
    bound_ = missing.empty();
    if (!bound_ && !reportedMissing_) {
        reportedMissing_ = true;
        Log::Warning("FullBodyBipedIK on '" + gameObject().name() + "' finds " +
                     (foundAny ? "no " + missing : std::string("none of the limb bones")) +
                     " under '" + under.gameObject().name() +
                     "', so those limbs are not solved. Set its root to the object that holds "
                     "the rig's Hips.");
    }
}

void FullBodyBipedIK::Solve() {
    for (Limb& limb : limbs_) {
        SolveLimb(limb);
    }
    pose_.Commit();
}

void FullBodyBipedIK::SolveLimb(Limb& limb) {
    Transform* upper = limb.bones[0].Get();
    Transform* mid = limb.bones[1].Get();
    Transform* end = limb.bones[2].Get();
    if (upper == nullptr || mid == nullptr || end == nullptr) {
        return;
    }
    IKEffector& effector = this->*limb.effector;
    if (const Transform* target = effector.target.Get()) {
        effector.position = target->position();
        effector.rotation = target->rotation();
    }

    if (const float weight = IKWeight(effector.positionWeight); weight > 0.0f) {
        const Vec3 a = upper->position();
        const Vec3 b = mid->position();
        const Vec3 c = end->position();
        // The goal moves along the straight line from the animated hand or foot, so a weight
        // of one half puts it half way.
        const Vec3 goal = Lerp(c, effector.position, weight);

        const Vec3 fallbackSide = Root().rotation() * limb.bendDirection;
        // The part of the upper bone at right angles to the line from a to c: its direction is the
        // side the joint bends to, its length how far.
        const Vec3 bent = ProjectOnPlane(b - a, c - a);
        const float bend = Length(bent);
        const float straight = kStraightBend * Distance(a, b);
        // With an upper bone of length 0.3, straight is 0.03: a bend of 0.01 gets 0.02 of the
        // default side added, a bend of 0.03 nothing, so the hint does not jump at the threshold.
        Vec3 hint = bend < straight
                        ? bent + Normalize(ProjectOnPlane(fallbackSide, c - a)) * (straight - bend)
                        : bent;
        // A straight limb pointing along its default side leaves no sideways part to use.
        if (hint == Vec3(0.0f)) {
            hint = fallbackSide;
        }

        const TwoBonePose solved = SolveTwoBone(a, b, c, goal, hint);
        upper->SetRotation(FromToRotation(b - a, solved.mid - a) * upper->rotation());
        // Turning the upper bone has carried the mid and end bones along, so both positions are
        // read again; the earlier ones would aim the lower bone wrongly.
        const Vec3 midNow = mid->position();
        mid->SetRotation(FromToRotation(end->position() - midNow, solved.end - midNow) *
                         mid->rotation());
    }

    // The bending above has turned the end bone along with its parents, so its own rotation is set
    // last.
    if (const float weight = IKWeight(effector.rotationWeight); weight > 0.0f) {
        end->SetRotation(Slerp(end->rotation(), effector.rotation, weight));
    }
}

}  // namespace engine
