/*
 * Builds a path's waypoint list from the transform hierarchy below the object. Awake does so only
 * when no list was given; RefreshWaypoints does so on request and replaces whatever path_objs
 * held.
 */
#include "game/guidance/EditorPathScript.h"

#include "engine/core/TypeRegistry.h"

namespace game {
namespace {

// Adds each child before that child's own children: A with children A1 and A2, followed by B,
// gives A, A1, A2, B.
void CollectDescendants(const engine::Transform& parent,
                        std::vector<engine::Ref<engine::Transform>>& into) {
    for (engine::Transform* child : parent.children()) {
        into.emplace_back(child);
        CollectDescendants(*child, into);
    }
}

}  // namespace

void EditorPathScript::Awake() {
    if (path_objs.empty()) {
        RefreshWaypoints();
    }
}

void EditorPathScript::RefreshWaypoints() {
    // Without the clear, a second refresh would append the descendants again.
    theArray.clear();
    CollectDescendants(transform(), theArray);
    path_objs = theArray;
}

namespace {
const bool kRegistered = engine::RegisterType<EditorPathScript, engine::Behaviour>(
    "EditorPathScript", [](engine::TypeBuilder<EditorPathScript>& t) {
        t.Field("raycolor", &EditorPathScript::raycolor)
            .Field("path_objs", &EditorPathScript::path_objs)
            .Field("theArray", &EditorPathScript::theArray);
        t.Method("RefreshWaypoints", &EditorPathScript::RefreshWaypoints);
    });
}  // namespace

}  // namespace game
