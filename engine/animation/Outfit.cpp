/*
 * Puts the outfit into its wearer's wornOutfit slot when enabled and empties the slot when
 * switched off; nothing happens without a wearer.
 */
#include "engine/animation/Outfit.h"

#include "engine/animation/ProceduralHumanoid.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void Outfit::OnEnable() {
    if (ProceduralHumanoid* humanoid = wearer.Get()) {
        humanoid->wornOutfit = this;
    }
}

bool Outfit::IsSwitchedOn() const {
    return enabled() && gameObject().activeSelf();
}

void Outfit::OnDisable() {
    ProceduralHumanoid* humanoid = wearer.Get();
    // Disabling A after B has taken the slot leaves B worn, and a disable caused only by an
    // inactive parent keeps the outfit on.
    if (humanoid != nullptr && humanoid->wornOutfit.Get() == this && !IsSwitchedOn()) {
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
