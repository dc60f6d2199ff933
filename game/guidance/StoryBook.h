#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// A book in an environment scene that opens the gameplay scene's story panel: the first
/// object of the loaded scenes that carries a Story_Controller, shown or not.
class StoryBook final : public engine::Behaviour {
public:
    /// Shows the story panel and puts the HUD in focus, so that the player stands still while
    /// reading. Without a story panel in the loaded scenes it writes a warning and does nothing.
    void Open();
};

}  // namespace game
