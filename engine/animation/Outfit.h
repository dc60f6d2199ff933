#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class ProceduralHumanoid;

/// Clothes that a procedural humanoid wears while this component is switched on (enabled, its
/// object active in its own right): they take the place of the humanoid's own top and bottom
/// colours. Switching outfits is switching their objects on and off; the one switched on last is
/// worn, and when it goes off the character is back in its own clothes. Putting the wearer's
/// whole object away (the player getting on the bicycle) keeps the outfit on, so that whoever
/// looks like the wearer (ProceduralHumanoid::looksLike) still wears it.
class Outfit final : public Behaviour {
public:
    /// The character that wears the outfit.
    Ref<ProceduralHumanoid> wearer;
    /// Shirt, dress bodice or jacket.
    Color topColor{0.9f, 0.9f, 0.9f, 1.0f};
    /// Trousers, or the skirt of a dress.
    Color bottomColor{0.3f, 0.3f, 0.5f, 1.0f};
    /// A skirt to the knees in place of trousers; the legs below it show skin.
    bool dress = false;

    /// Enabled and its object active in its own right, whatever the objects above it.
    bool IsSwitchedOn() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
