/*
 * Registers the build settings' fields by name and has an enabled component ask the world for its
 * navigation system.
 */
#include "engine/navigation/NavMeshSettings.h"

#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshSystem.h"

namespace engine {

void NavMeshSettings::OnEnable() {
    gameObject().scene().World().System<NavMeshSystem>();
}

namespace {
// The initializer registers the type during static initialization, before any scene data can name
// it; the bool only gives that call a place to run.
const bool kRegistered = RegisterType<NavMeshSettings, Behaviour>(
    "NavMeshSettings", [](TypeBuilder<NavMeshSettings>& t) {
        t.Field("agentRadius", &NavMeshSettings::agentRadius)
            .Field("agentHeight", &NavMeshSettings::agentHeight)
            .Field("agentClimb", &NavMeshSettings::agentClimb)
            .Field("agentSlope", &NavMeshSettings::agentSlope)
            .Field("cellSize", &NavMeshSettings::cellSize)
            .Field("minRegionArea", &NavMeshSettings::minRegionArea);
    });
}  // namespace

}  // namespace engine
