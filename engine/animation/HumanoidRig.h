#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

/// The bones of a humanoid, as the animator, IK and bone followers address them. The values are
/// stored in scene files as integers, so the order is fixed: new bones go before LastBone.
enum class HumanBodyBones {
    Hips = 0,
    LeftUpperLeg,
    RightUpperLeg,
    LeftLowerLeg,
    RightLowerLeg,
    LeftFoot,
    RightFoot,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    RightShoulder,
    LeftUpperArm,
    RightUpperArm,
    LeftLowerArm,
    RightLowerArm,
    LeftHand,
    RightHand,
    LeftToes,
    RightToes,
    LastBone,  ///< the number of bones; not a bone
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

/// "Hips", "LeftUpperLeg", ...: the bone's name, which is also the name of its object in a rig
/// built by BuildHumanoidRig. LastBone and out-of-range values give "".
std::string_view BoneName(HumanBodyBones bone);
/// The bone above `bone` in the humanoid hierarchy; LastBone for the hips (and invalid bones).
HumanBodyBones ParentBone(HumanBodyBones bone);

/// Where each bone of a humanoid lives under the object that carries its animator: a path of
/// object names per bone ("Hips/Spine/Chest"). An avatar is an asset: scene objects refer to it
/// through Ref<Avatar>, and whoever made it owns it.
class Avatar final : public Object {
public:
    explicit Avatar(std::string name);

    const std::string& name() const { return name_; }
    /// The path from the animator's object to the bone's transform; empty when the bone is not
    /// mapped.
    const std::string& BonePath(HumanBodyBones bone) const;
    void SetBonePath(HumanBodyBones bone, std::string path);
    /// Where the paths start below `root`: `root` itself when one of its children bears the
    /// first name of the hips' path, else the parent of the nearest descendant (breadth first)
    /// of that name, so that a model nested under the animator's object is found too; nullptr
    /// when there is none. Without a path for the hips the paths start at `root`.
    Transform* FindBoneRoot(const Transform& root) const;
    /// The bone's transform below `root` (by way of FindBoneRoot), or nullptr when the bone is
    /// not mapped or no object sits at its path.
    Transform* FindBone(const Transform& root, HumanBodyBones bone) const;

    /// The mapping of every rig that BuildHumanoidRig makes. It lives for the whole process and
    /// is what an animator uses when it has no avatar of its own.
    static const Avatar& Humanoid();

private:
    std::string name_;
    std::array<std::string, kHumanBoneCount> paths_;
};

/// The bone transforms of one rig, by bone.
struct HumanoidRig {
    std::array<Ref<Transform>, kHumanBoneCount> bones;

    /// The bone's transform while it lives, else nullptr.
    Transform* operator[](HumanBodyBones bone) const {
        return bones.at(static_cast<size_t>(bone)).Get();
    }
};

/// Builds a procedural humanoid skeleton under `root`: one child object per bone, named by
/// BoneName and parented as Avatar::Humanoid() maps them, standing on the root's origin, facing
/// +Z with the arms out to the sides (left is -X). Every bone's rest local rotation is the
/// identity, so a pose is the bones' local rotations alone. Proportions are those of an adult of
/// `height` units (1.8 by default): hips at 0.53 of the height, shoulders at 0.8, arm span equal
/// to the height. A bone object that is already in its place (a scene file names it to hang
/// objects on the bone) is kept and moved to its rest place. Call on the main thread; in a running
/// scene the bones are live at once.
HumanoidRig BuildHumanoidRig(GameObject& root, float height = 1.8f);

}  // namespace engine
