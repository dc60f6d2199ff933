#pragma once

#include "game/character/CharacterAbility.h"

namespace game {

/// The swimming ability; so far it only reports that it runs.
class Swiming final : public CharacterAbility {
public:
    /// Writes "Swiming" to the debug log.
    void Move() override;
};

}  // namespace game
