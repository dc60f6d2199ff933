/*
 * Reparents tagged colliders as they enter and leave the trigger: under this object on entry, to
 * no parent on exit. ForEachMatchingTag applies the tag filter in both directions.
 */
#include "game/guidance/MakeChildEvent.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/guidance/TriggerTags.h"

namespace game {

void MakeChildEvent::OnTriggerEnter(engine::Collider& other) {
    ForEachMatchingTag(TriggerTags, other, [this, &other] {
        // Attached before the list is invoked, so listeners already see the new parent.
        other.transform().SetParent(&transform(), true);
        OnTriggerEnterEvent.Invoke();
    });
}

void MakeChildEvent::OnTriggerExit(engine::Collider& other) {
    ForEachMatchingTag(TriggerTags, other, [this, &other] {
        // The parent held before entry is not recorded, so an object that had one does not return
        // to it.
        other.transform().SetParent(nullptr, true);
        OnTriggerExitEvent.Invoke();
    });
}

namespace {
const bool kRegistered = engine::RegisterType<MakeChildEvent, engine::Behaviour>(
    "MakeChildEvent", [](engine::TypeBuilder<MakeChildEvent>& t) {
        t.Field("TriggerTags", &MakeChildEvent::TriggerTags)
            .Field("OnTriggerEnterEvent", &MakeChildEvent::OnTriggerEnterEvent)
            .Field("OnTriggerExitEvent", &MakeChildEvent::OnTriggerExitEvent);
    });
}  // namespace

}  // namespace game
