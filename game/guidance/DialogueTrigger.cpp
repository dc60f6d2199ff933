/*
 * Prepares one conversation when the object starts and passes it to the DialogueManager on
 * request. Start must have run before TriggerDialogue if the speaker is to be filled in from the
 * player.
 */
#include "game/guidance/DialogueTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/character/HumanoidBehavior.h"
#include "game/core/GameManager.h"
#include "game/guidance/DialogueManager.h"

namespace game {

void DialogueTrigger::Start() {
    // A Human set beforehand is kept even with isPlayer on; the lookup needs GameManager and its
    // Player to exist by then.
    if (isPlayer && !dialogues.Human) {
        dialogues.Human = GameManager::Instance()->Player->GetComponent<HumanoidBehavior>();
    }
    if (engine::VirtualCamera* focus = dialogues.Focus.Get()) {
        focus->gameObject().SetActive(false);
    }
}

void DialogueTrigger::TriggerDialogue() {
    DialogueManager::Instance()->StartDialogue(dialogues);
}

namespace {
const bool kRegistered = engine::RegisterType<DialogueTrigger, engine::Behaviour>(
    "DialogueTrigger", [](engine::TypeBuilder<DialogueTrigger>& t) {
        t.Field("isPlayer", &DialogueTrigger::isPlayer)
            .Field("dialogues", &DialogueTrigger::dialogues);
        t.Method("TriggerDialogue", &DialogueTrigger::TriggerDialogue);
    });
}  // namespace

}  // namespace game
