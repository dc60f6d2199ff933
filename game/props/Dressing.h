#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

/// Puts on the outfit picked on the dress panel (the first dress button shows Dress1, anything
/// else Dress2) and counts a checkpoint. From the second checkpoint of a run on, each one starts
/// the conversation of the DialogueTrigger on DialogueTrigger.
class Dressing final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Dress1;
    engine::Ref<engine::GameObject> Dress2;
    engine::Ref<engine::GameObject> DialogueTrigger;

    void Start() override;
    /// One checkpoint: counts it and, when more than one has been passed, starts the dialogue.
    void Checking();
};

}  // namespace game
