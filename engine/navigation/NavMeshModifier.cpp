/*
 * Registers the modifier's fields by name and has an enabled modifier ask the world for its
 * navigation system.
 */
#include "engine/navigation/NavMeshModifier.h"

#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshSystem.h"

namespace engine {

void NavMeshModifier::OnEnable() {
    // Called for its effect, not its result: the system's constructor hooks into the frame and
    // polls for scenes to build.
    gameObject().scene().World().System<NavMeshSystem>();
}

namespace {
const bool kRegistered = RegisterType<NavMeshModifier, Behaviour>(
    "NavMeshModifier", [](TypeBuilder<NavMeshModifier>& t) {
        t.Field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild)
            .Field("overrideArea", &NavMeshModifier::overrideArea)
            .Field("area", &NavMeshModifier::area)
            .Field("applyToChildren", &NavMeshModifier::applyToChildren);
    });
}  // namespace

}  // namespace engine
