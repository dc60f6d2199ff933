/*
 * Works out what canvas groups do to an object by walking from it up through its parents and
 * folding in each enabled group.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    Effect effect;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        // A disabled group is passed over entirely, its ignoreParentGroups included.
        if (group == nullptr || !group->enabled()) {
            continue;
        }
        // Two nested groups at 0.5 give 0.25.
        effect.alpha *= group->alpha;
        effect.interactable = effect.interactable && group->interactable;
        effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
        // Tested after the group's own values are folded in, so the group that stops the walk
        // still counts.
        if (group->ignoreParentGroups) {
            break;
        }
    }
    return effect;
}

namespace {

const bool kRegistered =
    RegisterType<CanvasGroup, Behaviour>("CanvasGroup", [](TypeBuilder<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    });

}  // namespace

}  // namespace engine
