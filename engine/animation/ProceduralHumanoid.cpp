#include "engine/animation/ProceduralHumanoid.h"

#include "engine/animation/HumanoidRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

bool HasWholeRig(const Transform& root) {
    const Avatar& humanoid = Avatar::Humanoid();
    for (int i = 0; i < kHumanBoneCount; ++i) {
        if (root.Find(humanoid.BonePath(static_cast<HumanBodyBones>(i))) == nullptr) {
            return false;
        }
    }
    return true;
}

}  // namespace

void ProceduralHumanoid::Awake() {
    // A whole rig that is there already (the object was copied, or woke before) is kept as it
    // is posed. Bones that a scene file names, to hang objects such as foot triggers on them,
    // become part of a new rig.
    if (!HasWholeRig(transform())) {
        BuildHumanoidRig(gameObject(), height);
    }
}

namespace {
const bool kRegistered = RegisterType<ProceduralHumanoid, Behaviour>(
    "ProceduralHumanoid", [](TypeBuilder<ProceduralHumanoid>& t) {
        t.Field("height", &ProceduralHumanoid::height)
            .Field("build", &ProceduralHumanoid::build)
            .Field("skinColor", &ProceduralHumanoid::skinColor)
            .Field("hairColor", &ProceduralHumanoid::hairColor)
            .Field("eyeColor", &ProceduralHumanoid::eyeColor)
            .Field("hairStyle", &ProceduralHumanoid::hairStyle)
            .Choices({std::begin(ProceduralHumanoid::kHairStyles),
                      std::end(ProceduralHumanoid::kHairStyles)})
            .Field("topColor", &ProceduralHumanoid::topColor)
            .Field("bottomColor", &ProceduralHumanoid::bottomColor)
            .Field("shoeColor", &ProceduralHumanoid::shoeColor)
            .Field("looksLike", &ProceduralHumanoid::looksLike);
    });
}  // namespace

}  // namespace engine
