#include "engine/animation/Outfit.h"

#include "engine/animation/ProceduralHumanoid.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void Outfit::OnEnable() {
    if (ProceduralHumanoid* humanoid = wearer.Get()) {
        humanoid->wornOutfit = this;
    }
}

void Outfit::OnDisable() {
    ProceduralHumanoid* humanoid = wearer.Get();
    if (humanoid != nullptr && humanoid->wornOutfit.Get() == this) {
        humanoid->wornOutfit.Reset();
    }
}

namespace {
const bool kRegistered = RegisterType<Outfit, Behaviour>("Outfit", [](TypeBuilder<Outfit>& t) {
    t.Field("wearer", &Outfit::wearer)
        .Field("topColor", &Outfit::topColor)
        .Field("bottomColor", &Outfit::bottomColor)
        .Field("dress", &Outfit::dress);
});
}  // namespace

}  // namespace engine
