#pragma once

#include "engine/core/Behaviour.h"
#include "game/guidance/Dialogues.h"

namespace game {

/// Holds one conversation and starts it from an event list.
class DialogueTrigger final : public engine::Behaviour {
public:
    /// The player speaks: an empty Human becomes the player's humanoid at start.
    bool isPlayer = false;
    Dialogues dialogues;

    /// Fills in the player as the speaker when asked, and hides the close-up camera.
    void Start() override;
    /// Starts the conversation in the dialogue manager.
    void TriggerDialogue();
};

}  // namespace game
