/*
 * Holds one constant table of bones, each with a name, a parent and a rest offset, and derives
 * from it both the paths an avatar looks bones up by and the skeleton built under a root object.
 * Because both use the same names and parents, the default avatar finds the bones of a built rig
 * without further setup. A lookup first settles where in the hierarchy the paths start, then
 * follows the bone's path from there. Functions that take a bone from outside check its range; the
 * internal helpers index the table unchecked.
 */
#include "engine/animation/HumanoidRig.h"

#include <deque>

#include "engine/core/Scene.h"

namespace engine {
namespace {

struct BoneSpec {
    std::string_view name;
    HumanBodyBones parent;
    Vec3 offset;  // from the parent bone (from the root for the hips), for a 1.8-unit adult
};

constexpr float kReferenceHeight = 1.8f;
// Stands for "no parent": it ends the upward walk in PathOf and makes BuildHumanoidRig attach the
// bone to the root object.
constexpr HumanBodyBones kNone = HumanBodyBones::LastBone;

// In enumeration order. Parents come before their children, which BuildHumanoidRig relies on.
// The offsets put the hip joints at 0.90, knees at 0.48, ankles at 0.08, the head joint at 1.60
// and the wrists 0.71 to each side; a hand of 0.19 then makes the arm span 1.8.
constexpr std::array<BoneSpec, kHumanBoneCount> kBones = {{
    {"Hips", kNone, {0.0f, 0.95f, 0.0f}},
    {"LeftUpperLeg", HumanBodyBones::Hips, {-0.09f, -0.05f, 0.0f}},
    {"RightUpperLeg", HumanBodyBones::Hips, {0.09f, -0.05f, 0.0f}},
    {"LeftLowerLeg", HumanBodyBones::LeftUpperLeg, {0.0f, -0.42f, 0.0f}},
    {"RightLowerLeg", HumanBodyBones::RightUpperLeg, {0.0f, -0.42f, 0.0f}},
    {"LeftFoot", HumanBodyBones::LeftLowerLeg, {0.0f, -0.40f, 0.0f}},
    {"RightFoot", HumanBodyBones::RightLowerLeg, {0.0f, -0.40f, 0.0f}},
    {"Spine", HumanBodyBones::Hips, {0.0f, 0.10f, 0.0f}},
    {"Chest", HumanBodyBones::Spine, {0.0f, 0.17f, 0.0f}},
    {"Neck", HumanBodyBones::Chest, {0.0f, 0.28f, 0.0f}},
    {"Head", HumanBodyBones::Neck, {0.0f, 0.10f, 0.0f}},
    {"LeftShoulder", HumanBodyBones::Chest, {-0.04f, 0.22f, 0.0f}},
    {"RightShoulder", HumanBodyBones::Chest, {0.04f, 0.22f, 0.0f}},
    {"LeftUpperArm", HumanBodyBones::LeftShoulder, {-0.14f, 0.0f, 0.0f}},
    {"RightUpperArm", HumanBodyBones::RightShoulder, {0.14f, 0.0f, 0.0f}},
    {"LeftLowerArm", HumanBodyBones::LeftUpperArm, {-0.28f, 0.0f, 0.0f}},
    {"RightLowerArm", HumanBodyBones::RightUpperArm, {0.28f, 0.0f, 0.0f}},
    {"LeftHand", HumanBodyBones::LeftLowerArm, {-0.25f, 0.0f, 0.0f}},
    {"RightHand", HumanBodyBones::RightLowerArm, {0.25f, 0.0f, 0.0f}},
    {"LeftToes", HumanBodyBones::LeftFoot, {0.0f, -0.06f, 0.13f}},
    {"RightToes", HumanBodyBones::RightFoot, {0.0f, -0.06f, 0.13f}},
}};

// LastBone equals kHumanBoneCount, so it is rejected together with negative and larger values cast
// from integers.
bool IsBone(HumanBodyBones bone) {
    const int index = static_cast<int>(bone);
    return index >= 0 && index < kHumanBoneCount;
}

// The bone must satisfy IsBone; kNone would index one past the end of the table.
const BoneSpec& Spec(HumanBodyBones bone) {
    return kBones[static_cast<size_t>(bone)];
}

// Walks up the parents and puts each name in front, so LeftFoot becomes
// "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot".
std::string PathOf(HumanBodyBones bone) {
    std::string path(Spec(bone).name);
    for (HumanBodyBones up = Spec(bone).parent; up != kNone; up = Spec(up).parent) {
        path = std::string(Spec(up).name) + "/" + path;
    }
    return path;
}

}  // namespace

std::string_view BoneName(HumanBodyBones bone) {
    return IsBone(bone) ? Spec(bone).name : "";
}

HumanBodyBones ParentBone(HumanBodyBones bone) {
    return IsBone(bone) ? Spec(bone).parent : kNone;
}

Avatar::Avatar(std::string name) : name_(std::move(name)) {
}

const std::string& Avatar::BonePath(HumanBodyBones bone) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kUnmapped;
    return IsBone(bone) ? paths_[static_cast<size_t>(bone)] : kUnmapped;
}

void Avatar::SetBonePath(HumanBodyBones bone, std::string path) {
    if (IsBone(bone)) {
        paths_[static_cast<size_t>(bone)] = std::move(path);
    }
}

Transform* Avatar::FindBoneRoot(const Transform& root) const {
    const std::string& hips = BonePath(HumanBodyBones::Hips);
    // Without a slash, find gives npos and substr keeps the whole path; "Hips" stays "Hips", while
    // "Armature/Hips" gives "Armature".
    const std::string_view first = std::string_view(hips).substr(0, hips.find('/'));
    if (first.empty()) {
        return const_cast<Transform*>(&root);
    }
    std::deque<const Transform*> queue = {&root};
    while (!queue.empty()) {
        const Transform* parent = queue.front();
        queue.pop_front();
        // The match's parent is returned, not the match, since the paths themselves begin with the
        // matched name. For root/Model/Hips the result is Model, from which "Hips/Spine" can be
        // followed.
        for (const Transform* child : parent->children()) {
            if (child->gameObject().name() == first) {
                return const_cast<Transform*>(parent);
            }
        }
        queue.insert(queue.end(), parent->children().begin(), parent->children().end());
    }
    return nullptr;
}

Transform* Avatar::FindBone(const Transform& root, HumanBodyBones bone) const {
    const std::string& path = BonePath(bone);
    if (path.empty()) {
        return nullptr;
    }
    const Transform* from = FindBoneRoot(root);
    return from != nullptr ? from->Find(path) : nullptr;
}

const Avatar& Avatar::Humanoid() {
    static Avatar humanoid("Humanoid");
    // The initialiser of a function-local static runs once, even with concurrent first calls, so
    // the paths are complete before any caller receives the avatar.
    static const bool mapped = [] {
        for (int i = 0; i < kHumanBoneCount; ++i) {
            const auto bone = static_cast<HumanBodyBones>(i);
            humanoid.SetBonePath(bone, PathOf(bone));
        }
        return true;
    }();
    static_cast<void>(mapped);
    return humanoid;
}

HumanoidRig BuildHumanoidRig(GameObject& root, float height) {
    // Offsets scale linearly: a height of 0.9 gives 0.5, which puts the hips at 0.475.
    const float scale = height / kReferenceHeight;
    HumanoidRig rig;
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const BoneSpec& spec = kBones[static_cast<size_t>(i)];
        // The parent's entry in the rig was filled by an earlier pass of this loop; with a child
        // listed before its parent this would dereference null.
        Transform& parent = spec.parent == kNone ? root.transform() : *rig[spec.parent];
        // Looking before creating means a second call on the same root moves the existing bones
        // instead of adding duplicates.
        Transform* bone = parent.Find(spec.name);
        if (bone == nullptr) {
            GameObject& made = root.scene().CreateObject(std::string(spec.name));
            made.transform().SetParent(&parent, false);
            bone = &made.transform();
        }
        bone->SetLocalPosition(spec.offset * scale);
        rig.bones[static_cast<size_t>(i)] = bone;
    }
    return rig;
}

}  // namespace engine
