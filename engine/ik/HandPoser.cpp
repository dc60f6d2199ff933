/*
 * Blends local rotations from a source hierarchy onto the joints below this transform. BeginFrame
 * restores the joints bound in the last solve; Solve then matches the two hierarchies again,
 * rebinds if the joints differ, blends and commits. As matching happens in each solve, changes to
 * either hierarchy need no notice.
 */
#include "engine/ik/HandPoser.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ik/IKSystem.h"
#include "engine/ik/IKWeight.h"

namespace engine {
namespace {

const bool kRegistered =
    RegisterType<HandPoser, Behaviour>("HandPoser", [](TypeBuilder<HandPoser>& t) {
        t.Field("poseRoot", &HandPoser::poseRoot).Field("weight", &HandPoser::weight);
    });

// Walks both trees together and adds each pair before going down, so parents come first. A fourth
// child without a namesake takes the source's fourth child; if the source has only three, that
// child and everything below it are skipped.
void MatchChildren(const Transform& joint, const Transform& source,
                   std::vector<std::pair<Transform*, Transform*>>& pairs) {
    for (int i = 0; i < joint.childCount(); ++i) {
        Transform* child = joint.GetChild(i);
        Transform* match = source.Find(child->gameObject().name());
        if (match == nullptr && i < source.childCount()) {
            match = source.GetChild(i);
        }
        if (match != nullptr) {
            pairs.emplace_back(child, match);
            MatchChildren(*child, *match, pairs);
        }
    }
}

}  // namespace

void HandPoser::OnEnable() {
    gameObject().scene().World().System<IKSystem>().Add(*this);
}

void HandPoser::OnDisable() {
    gameObject().scene().World().System<IKSystem>().Remove(*this);
    pose_.Release();
}

std::vector<std::pair<Transform*, Transform*>> HandPoser::Match() const {
    std::vector<std::pair<Transform*, Transform*>> pairs;
    // An empty source, or this transform itself, gives no pairs; Solve then binds an empty set,
    // which releases the joints posed before.
    if (const Transform* source = poseRoot.Get(); source != nullptr && source != &transform()) {
        MatchChildren(transform(), *source, pairs);
    }
    return pairs;
}

void HandPoser::BeginFrame() {
    pose_.Restore();
}

void HandPoser::Solve() {
    const auto pairs = Match();
    std::vector<Transform*> joints;
    joints.reserve(pairs.size());
    for (const auto& [joint, source] : pairs) {
        joints.push_back(joint);
    }
    // The matched joints change when the pose source or the hand's children change; the joints
    // that leave get their animated pose back.
    pose_.Restore(joints);
    if (const float w = IKWeight(weight); w > 0.0f) {
        for (const auto& [joint, source] : pairs) {
            joint->SetLocalRotation(Slerp(joint->localRotation(), source->localRotation(), w));
        }
    }
    pose_.Commit();
}

}  // namespace engine
