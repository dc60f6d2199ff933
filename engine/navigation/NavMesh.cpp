/*
 * Forwards each static call to the NavMeshSystem of whichever world is current at that moment, so
 * callers hold no system pointer. Asking for the system creates it when the world has none, so
 * even IsReady can start a first build; WaitUntilReady alone looks the system up without creating
 * it.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavMeshSystem.h"

namespace engine {

bool NavMesh::CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path) {
    return World::Current().System<NavMeshSystem>().CalculatePath(from, to, areaMask, path);
}

bool NavMesh::SamplePosition(Vec3 position, NavMeshHit& hit, float maxDistance, int areaMask) {
    return World::Current().System<NavMeshSystem>().SamplePosition(position, hit, maxDistance,
                                                                   areaMask);
}

NavMeshTriangulation NavMesh::CalculateTriangulation() {
    return World::Current().System<NavMeshSystem>().Triangulation();
}

bool NavMesh::IsReady() {
    return World::Current().System<NavMeshSystem>().IsReady();
}

void NavMesh::WaitUntilReady() {
    // A world that never used navigation has nothing to wait for, and gets no mesh built.
    if (auto* system = World::Current().FindSystem<NavMeshSystem>()) {
        system->WaitUntilReady();
    }
}

void NavMesh::Rebuild() {
    World::Current().System<NavMeshSystem>().Rebuild();
}

}  // namespace engine
