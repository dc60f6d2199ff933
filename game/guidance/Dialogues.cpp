/*
 * Describes the two conversation records to the type registry, tying a name string to each of
 * their fields; it holds no behaviour of its own.
 */
#include "game/guidance/Dialogues.h"

#include "engine/core/TypeRegistry.h"
#include "game/character/HumanoidBehavior.h"
#include "game/guidance/ActionTrigger.h"

namespace game {
namespace {

// The && fixes the order: Dialogue goes first, and Dialogues, whose dialogue field is a vector of
// it, is registered only if that call returned true. The initialiser runs during static
// initialisation, with no caller needed.
const bool kRegistered =
    engine::RegisterRecord<Dialogue>("Dialogue",
                                     [](engine::TypeBuilder<Dialogue>& t) {
                                         t.Field("sentences", &Dialogue::sentences)
                                             .Field("Actions", &Dialogue::Actions)
                                             .Field("TriggerEvents", &Dialogue::TriggerEvents);
                                     }) &&
    engine::RegisterRecord<Dialogues>("Dialogues", [](engine::TypeBuilder<Dialogues>& t) {
        t.Field("Human", &Dialogues::Human)
            .Field("AtEndDefaultState", &Dialogues::AtEndDefaultState)
            .Field("dialogue", &Dialogues::dialogue)
            .Field("DialogueEndEvent", &Dialogues::DialogueEndEvent)
            .Field("Focus", &Dialogues::Focus)
            .Field("FiledOfview", &Dialogues::FiledOfview)
            .Field("BlendModeStart", &Dialogues::BlendModeStart)
            .Field("BlendModeEnd", &Dialogues::BlendModeEnd);
    });

}  // namespace
}  // namespace game
