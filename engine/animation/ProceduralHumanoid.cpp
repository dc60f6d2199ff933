#include "engine/animation/ProceduralHumanoid.h"

#include "engine/animation/HumanoidRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void ProceduralHumanoid::Awake() {
    // A rig that is there already (the object was copied, or woke before) is kept.
    if (transform().Find(BoneName(HumanBodyBones::Hips)) == nullptr) {
        BuildHumanoidRig(gameObject(), height);
    }
}

namespace {
const bool kRegistered = RegisterType<ProceduralHumanoid, Behaviour>(
    "ProceduralHumanoid",
    [](TypeBuilder<ProceduralHumanoid>& t) { t.Field("height", &ProceduralHumanoid::height); });
}  // namespace

}  // namespace engine
