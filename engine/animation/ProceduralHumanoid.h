#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class Outfit;

/// Gives its object the procedural humanoid skeleton when it wakes, so that scene files can
/// make characters: the bones appear as child objects named after the bones (see
/// BuildHumanoidRig), for the animator, the IK and the renderer to find. A scene file may name
/// bones among its children to put objects under them: they become the rig's bones.
class ProceduralHumanoid final : public Behaviour {
public:
    /// Standing height in units.
    float height = 1.8f;

    // How the character looks. A character's clothes default to its MeshRenderer's colour: a
    // colour with alpha 0 means "not set".

    /// Width of the body against its height: 1 is average, below 1 slimmer, above 1 broader.
    float build = 1.0f;
    Color skinColor{0.93f, 0.75f, 0.60f, 1.0f};
    Color hairColor{0.30f, 0.19f, 0.10f, 1.0f};
    Color eyeColor{0.20f, 0.30f, 0.45f, 1.0f};
    /// One of kHairStyles; a scene file that names another is rejected.
    std::string hairStyle = "Short";
    /// Shirt, dress or jacket.
    Color topColor{0.0f, 0.0f, 0.0f, 0.0f};
    /// Trousers or skirt.
    Color bottomColor{0.0f, 0.0f, 0.0f, 0.0f};
    Color shoeColor{0.15f, 0.12f, 0.10f, 1.0f};

    /// The outfit worn over the character's own top and bottom; empty: none. Set by the Outfit
    /// while it is switched on.
    Ref<Outfit> wornOutfit;
    /// Another character this one is drawn as: its build, colours, hair and the outfit it wears
    /// stand in for this one's, while this one keeps its own height and pose. For a stand-in of
    /// the player (the rider on the bicycle, the driver in the car) that looks as the player does
    /// at each moment, also while the player's own object is put away. Empty: its own looks.
    Ref<ProceduralHumanoid> looksLike;

    static constexpr const char* kHairStyles[] = {"None", "Short", "Long", "Ponytail", "Curly"};

    void Awake() override;
};

}  // namespace engine
