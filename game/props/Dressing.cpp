/*
 * Shows one of two outfits at start according to the static dress choice, then passes a checkpoint
 * whose count is shared through static members of Dinning_Table.
 */
#include "game/props/Dressing.h"

#include "engine/core/TypeRegistry.h"
#include "game/guidance/DialogueTrigger.h"
#include "game/props/Dinning_Table.h"
#include "game/props/Player_Refrences.h"

namespace game {

void Dressing::Start() {
    const bool first = Player_Refrences::dressvalue == 1;
    Dress1->SetActive(first);
    Dress2->SetActive(!first);
    Checking();
}

void Dressing::Checking() {
    // The count goes up before the test: reaching 1 gives 1 > 1, which is false, and reaching 2
    // starts the dialogue.
    Dinning_Table::k += 1;
    Dinning_Table::check = Dinning_Table::k > 1;
    if (Dinning_Table::check) {
        DialogueTrigger->RequireComponent<game::DialogueTrigger>().TriggerDialogue();
    }
}

namespace {
const bool kRegistered = engine::RegisterType<Dressing, engine::Behaviour>(
    "Dressing", [](engine::TypeBuilder<Dressing>& t) {
        t.Field("Dress1", &Dressing::Dress1)
            .Field("Dress2", &Dressing::Dress2)
            .Field("DialogueTrigger", &Dressing::DialogueTrigger);
        t.Method("Checking", &Dressing::Checking);
    });
}  // namespace

}  // namespace game
